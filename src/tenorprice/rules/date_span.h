#pragma once
// The bill's date span, the start and end dates of every line: it may not start before today
// and covers at most the start month and the two months after it.

#include <string>
#include <string_view>

namespace zid::rules {

// The warning that refuses a start date before `today`; empty when it may stand.
std::string StartDateRefusal(std::string_view start, std::string_view today);
// The warning that refuses an end date before the start, or after the last day of the second
// month after the start month; empty when it may stand.
std::string EndDateRefusal(std::string_view start, std::string_view end);

// The warning that refuses a span of "YYYYMMDD" dates, checked in this order: a start
// before `today`, an end before the start, an end after the last day of the second month
// after the start month. Empty when the span may stand.
std::string DateSpanRefusal(std::string_view start, std::string_view end, std::string_view today);

}  // namespace zid::rules
