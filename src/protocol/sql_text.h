#pragma once
// Values written into SQL texts that the window and the server build.

#include <string>
#include <string_view>

namespace zid {

// The value as an SQL string literal: in single quotes, a quote inside doubled.
std::string SqlQuoted(std::string_view value);

}  // namespace zid
