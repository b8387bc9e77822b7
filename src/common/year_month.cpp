#include "common/year_month.h"

#include "platform/errors.h"

namespace zid {

bool IsYearMonth(std::string_view text) {
  return IsYearMonthText(text);
}

std::string PrevYearMonth(std::string_view yyyymm) {
  if (!IsYearMonth(yyyymm)) throw ConvertError("'" + std::string(yyyymm) + "' 不是有效的年月");
  // The month of the day 30 days before the 15th.
  const Date mid = Date::Parse(std::string(yyyymm) + "15");
  return mid.AddDays(-30).YearMonthText();
}

void MonthList(std::string_view lowest, std::string_view highest, std::vector<std::string>& list) {
  list.clear();
  if (!IsYearMonth(lowest) || !IsYearMonth(highest)) return;
  // Equal-length digit texts compare like the months they name.
  for (std::string ym(highest); ym >= lowest; ym = PrevYearMonth(ym)) {
    list.push_back(ym);
    if (ym == lowest) break;
  }
}

Date EndOfMonthPlusTwo(Date date) {
  return date.AddMonths(3).FirstDayOfMonth().AddDays(-1);
}

std::string EndOfMonthPlusTwo(std::string_view yyyymmdd) {
  return EndOfMonthPlusTwo(Date::Parse(yyyymmdd)).ToText();
}

}  // namespace zid
