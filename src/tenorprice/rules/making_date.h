#pragma once
// The making date of a bill: shown "2008-01-15" in the making-date edit, and typed into the
// date box as "2008-01-15", "2008/1/15", "2008.01.15" or "20080115".

#include <optional>
#include <string>
#include <string_view>

namespace zid {

// "YYYYMMDD" of a valid date, or nothing.
std::optional<std::string> ReadMakingDate(std::string_view text);

// "YYYYMMDD" shown as "YYYY-MM-DD"; a shorter text as it is.
std::string DashedDate(std::string_view yyyymmdd);

}  // namespace zid
