#pragma once
// The bill's date span, the start and end dates of every line: it may not start before today
// and covers at most the start month and the two months after it.

#include <string>
#include <string_view>

namespace zid::rules {

// The warning that refuses a span of "YYYYMMDD" dates, checked in this order: a start
// before `today`, an end before the start, an end after the last day of the second month
// after the start month. Empty when the span may stand.
std::string DateSpanRefusal(std::string_view start, std::string_view end, std::string_view today);

}  // namespace zid::rules
