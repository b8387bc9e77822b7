#pragma once
// Civil-calendar dates with exact arithmetic and no locale or time zone. Dates travel as
// "YYYYMMDD", year-months as "YYYYMM" and times of day as "HHMM"; years run from 1 to 9999
// so that every date has a four-digit text.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zid {

bool IsLeapYear(int year);
// 28..31; 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

class Date {
 public:
  Date() = default;  // 1970-01-01

  // Nothing when the parts do not name a day of years 1..9999.
  static std::optional<Date> FromParts(int year, int month, int day);
  // Exactly eight ASCII digits naming a real day; nothing otherwise.
  static std::optional<Date> FromText(std::string_view yyyymmdd);
  // The same, raising ConvertError that names the text.
  static Date Parse(std::string_view yyyymmdd);
  // Raises ConvertError outside years 1..9999.
  static Date FromDaysSinceEpoch(std::int64_t days);

  std::int32_t DaysSinceEpoch() const { return days_; }
  int Year() const;
  int Month() const;
  int Day() const;

  std::string ToText() const;         // "YYYYMMDD"
  std::string YearMonthText() const;  // "YYYYMM"

  // Arithmetic raises ConvertError when the result leaves years 1..9999.
  Date AddDays(std::int64_t n) const;
  // Same day n months later (or earlier); a day the target month lacks becomes its last day.
  Date AddMonths(std::int64_t n) const;
  Date FirstDayOfMonth() const;
  Date LastDayOfMonth() const;

  auto operator<=>(const Date&) const = default;

 private:
  explicit Date(std::int32_t days) : days_(days) {}
  std::int32_t days_ = 0;
};

bool IsDateText(std::string_view text);

// "YYYYMM": six ASCII digits, year 0001..9999, month 01..12.
bool IsYearMonthText(std::string_view text);
// The year-month n months later (n < 0: earlier). Raises ConvertError for a text that is not
// a year-month or a result outside years 1..9999.
std::string AddMonthsToYearMonth(std::string_view yyyymm, int n);

// "HHMM": four ASCII digits, hours 00..23, minutes 00..59.
bool IsTimeText(std::string_view text);

}  // namespace zid
