#pragma once
// The common display of a failed coordinator request.

#include <string>
#include <string_view>

#include "platform/ui_services.h"
#include "platform/variant.h"

namespace zid {

// The message for a failed request: the prefix (when not empty) and each text of the reply
// array on its own line (CR LF between lines); "未知错误！" in place of a reply that is not an
// array of texts. When owner is not 0 the message is shown in an error box ("错误", OK) owned
// by it. Returns the message.
std::string ShowCoorError(WindowHandle owner, const Variant& reply, std::string_view prefix);

}  // namespace zid
