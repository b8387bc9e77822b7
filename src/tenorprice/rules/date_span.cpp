#include "tenorprice/rules/date_span.h"

#include "common/year_month.h"

namespace zid::rules {

std::string DateSpanRefusal(std::string_view start, std::string_view end, std::string_view today) {
  if (start < today) return "起始日期不能比当前日期小！";
  if (start > end) return "结束日期不能比起始日期小！";
  if (end > EndOfMonthPlusTwo(start)) return "特价期跨度不能大于3个月！";
  return {};
}

}  // namespace zid::rules
