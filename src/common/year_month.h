#pragma once
// Year-months ("YYYYMM") and the special-price period bound, with exact calendar arithmetic.

#include <string>
#include <string_view>
#include <vector>

#include "platform/dates.h"

namespace zid {

// Six digits naming a month of years 0001..9999 ("200801"; not "200813", not "-20081").
bool IsYearMonth(std::string_view text);

// The month before: "200801" -> "200712". Raises ConvertError for a text that is no year-month.
std::string PrevYearMonth(std::string_view yyyymm);

// Clears `list` and fills it with every year-month from `highest` down to `lowest`, both
// included, newest first. Empty when highest < lowest or either is no year-month.
void MonthList(std::string_view lowest, std::string_view highest, std::vector<std::string>& list);

// The last day of the second month after the date's month: 20080115 -> 20080331,
// 20081130 -> 20090131. The text form raises ConvertError for a text that is no date.
Date EndOfMonthPlusTwo(Date date);
std::string EndOfMonthPlusTwo(std::string_view yyyymmdd);

}  // namespace zid
