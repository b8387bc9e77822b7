/*
 * Checks a bill's date span as plain text comparisons of "YYYYMMDD" strings and returns the first
 * warning that applies.
 */
#include "tenorprice/rules/date_span.h"

#include "common/year_month.h"

namespace zid::rules {

std::string StartDateRefusal(std::string_view start, std::string_view today) {
  // Text order equals date order only while both texts are eight-digit "YYYYMMDD".
  return start < today ? "起始日期不能比当前日期小！" : "";
}

std::string EndDateRefusal(std::string_view start, std::string_view end) {
  if (start > end) return "结束日期不能比起始日期小！";
  if (end > EndOfMonthPlusTwo(start)) return "特价期跨度不能大于3个月！";
  return {};
}

std::string DateSpanRefusal(std::string_view start, std::string_view end, std::string_view today) {
  std::string refusal = StartDateRefusal(start, today);
  // The start is checked first, so a span with both faults reports only the start date.
  return refusal.empty() ? EndDateRefusal(start, end) : refusal;
}

}  // namespace zid::rules
