#pragma once
// The making date typed into the date box: "2008-01-15", "2008/1/15", "2008.01.15" or
// "20080115".

#include <optional>
#include <string>
#include <string_view>

namespace zid {

// "YYYYMMDD" of a valid date, or nothing.
std::optional<std::string> ReadMakingDate(std::string_view text);

}  // namespace zid
