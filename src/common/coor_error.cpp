#include "common/coor_error.h"

#include "platform/errors.h"

namespace zid {
namespace {

constexpr std::string_view kUnknownError = "未知错误！";

}  // namespace

std::string ShowCoorError(WindowHandle owner, const Variant& reply, std::string_view prefix) {
  std::string text;
  if (!prefix.empty()) text.append(prefix).append("\r\n");
  try {
    for (const Variant& item : reply.Array().items) text.append(item.AsText()).append("\r\n");
  } catch (const ConvertError&) {
    text.append(kUnknownError).append("\r\n");
  }
  if (text.ends_with("\r\n")) text.resize(text.size() - 2);
  // An empty reply array without a prefix would show an empty box and tell nothing.
  if (text.empty()) text = kUnknownError;
  if (owner != 0) Ui().ShowMessage({owner, text, "错误", MsgIcon::Error, MsgButtons::Ok});
  return text;
}

}  // namespace zid
