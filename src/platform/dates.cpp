/*
 * Stores a Date as a signed 32-bit count of days since 1970-01-01 and converts to year, month and
 * day through std::chrono's proleptic Gregorian calendar. Text is read with Digits and then
 * validated by FromParts, which keeps every date within years 1..9999. Day and month arithmetic
 * checks its bounds before computing and raises ConvertError through OutOfRange. The year-month
 * and time helpers check fixed-width digit texts without building a Date.
 */
#include "platform/dates.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/errors.h"

namespace zid {
namespace {

namespace chr = std::chrono;

// Day numbers of 0001-01-01 and 9999-12-31 counted from 1970-01-01.
constexpr std::int64_t kMinDays =
    chr::sys_days(chr::year(1) / chr::January / 1).time_since_epoch().count();
constexpr std::int64_t kMaxDays =
    chr::sys_days(chr::year(9999) / chr::December / 31).time_since_epoch().count();

// Value of text[from, from + n) when all are ASCII digits, else -1.
int Digits(std::string_view text, std::size_t from, std::size_t n) {
  // Callers check the text length first, since text[from + n - 1] must exist; a sign or space
  // gives -1, so a valid result is never negative.
  int v = 0;
  for (std::size_t i = from; i < from + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

chr::year_month_day Civil(std::int32_t days) {
  return chr::sys_days(chr::days(days));
}

[[noreturn]] void OutOfRange() {
  throw ConvertError("日期超出范围（0001年至9999年）");
}

}  // namespace

bool IsLeapYear(int year) {
  // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  // For example, (2023, 2) gives 28 and (2024, 2) gives 29.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<Date> Date::FromParts(int year, int month, int day) {
  // Checking the day against DaysInMonth first means an input such as February 30 yields nothing
  // instead of reaching chrono as an invalid date.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    return std::nullopt;
  const chr::sys_days d = chr::year(year) / chr::month(static_cast<unsigned>(month)) /
                          chr::day(static_cast<unsigned>(day));
  return Date(static_cast<std::int32_t>(d.time_since_epoch().count()));
}

std::optional<Date> Date::FromText(std::string_view yyyymmdd) {
  // "20240229" is accepted; "00000101" passes Digits but FromParts rejects year 0.
  if (yyyymmdd.size() != 8) return std::nullopt;
  const int y = Digits(yyyymmdd, 0, 4), m = Digits(yyyymmdd, 4, 2), d = Digits(yyyymmdd, 6, 2);
  if (y < 0 || m < 0 || d < 0) return std::nullopt;
  return FromParts(y, m, d);
}

Date Date::Parse(std::string_view yyyymmdd) {
  if (auto d = FromText(yyyymmdd)) return *d;
  throw ConvertError("'" + std::string(yyyymmdd) + "' 不是有效的日期");
}

Date Date::FromDaysSinceEpoch(std::int64_t days) {
  // Keeping days within the span of years 1..9999 guarantees a four-digit year in ToText.
  if (days < kMinDays || days > kMaxDays) OutOfRange();
  return Date(static_cast<std::int32_t>(days));
}

int Date::Year() const {
  return static_cast<int>(Civil(days_).year());
}
int Date::Month() const {
  return static_cast<int>(static_cast<unsigned>(Civil(days_).month()));
}
int Date::Day() const {
  return static_cast<int>(static_cast<unsigned>(Civil(days_).day()));
}

std::string Date::ToText() const {
  char buf[16];
  // Zero padding keeps the text eight characters for every allowed year; year 5, January 1 gives
  // "00050101".
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", Year(), Month(), Day());
  return buf;
}

std::string Date::YearMonthText() const {
  return ToText().substr(0, 6);
}

Date Date::AddDays(std::int64_t n) const {
  // Any n wider than the whole span must leave the range, and rejecting it up front keeps days_ +
  // n from overflowing for extreme n.
  if (n > kMaxDays - kMinDays || n < kMinDays - kMaxDays) OutOfRange();
  return FromDaysSinceEpoch(days_ + n);
}

Date Date::AddMonths(std::int64_t n) const {
  // Bounding n keeps the month index below overflow; larger magnitudes would leave the range
  // anyway.
  if (n > 12 * 9999 || n < -12 * 9999) OutOfRange();
  // 2024-03 gives 2024*12 + 2 = 24290; adding 11 gives 24301, which is year 2025 and remainder 1,
  // so month 2.
  const std::int64_t index = std::int64_t{Year()} * 12 + (Month() - 1) + n;  // months since 0000-01
  const auto year = static_cast<int>(index / 12);
  const int month = static_cast<int>(index % 12) + 1;
  // An index below 12 is year 0 or earlier, where division and remainder would also turn negative;
  // both ends raise.
  if (index < 12 || year > 9999) OutOfRange();
  // The day is clamped, so January 31 plus one month in 2024 is February 29.
  const int day = std::min(Day(), DaysInMonth(year, month));
  // Year, month and clamped day are all valid here, so the optional is never empty.
  return *FromParts(year, month, day);
}

Date Date::FirstDayOfMonth() const {
  return *FromParts(Year(), Month(), 1);
}

Date Date::LastDayOfMonth() const {
  return *FromParts(Year(), Month(), DaysInMonth(Year(), Month()));
}

bool IsDateText(std::string_view text) {
  return Date::FromText(text).has_value();
}

bool IsYearMonthText(std::string_view text) {
  // Digits returns -1 for non-digits, so y >= 1 rejects both bad characters and year 0000.
  if (text.size() != 6) return false;
  const int y = Digits(text, 0, 4), m = Digits(text, 4, 2);
  return y >= 1 && m >= 1 && m <= 12;
}

std::string AddMonthsToYearMonth(std::string_view yyyymm, int n) {
  if (!IsYearMonthText(yyyymm)) throw ConvertError("'" + std::string(yyyymm) + "' 不是有效的年月");
  // Starting from day 1 means AddMonths never clamps; "202312" plus 1 gives "202401".
  const Date first = *Date::FromParts(Digits(yyyymm, 0, 4), Digits(yyyymm, 4, 2), 1);
  return first.AddMonths(n).YearMonthText();
}

bool IsTimeText(std::string_view text) {
  // "2359" passes; "2400" and "1260" do not.
  if (text.size() != 4) return false;
  const int h = Digits(text, 0, 2), m = Digits(text, 2, 2);
  return h >= 0 && h <= 23 && m >= 0 && m <= 59;
}

}  // namespace zid
