/*
 * Checks the Date value type and the text helpers for eight-digit dates, six-digit year-months and
 * four-digit times: which texts they accept, how Date parses and prints, day and month arithmetic
 * with its bounds, and the ConvertError raised on bad text or on a result out of range.
 */
#include "platform/dates.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace zid {
namespace {

TEST(Dates, ParsesOnlyRealDaysInEightDigits) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {{"20080229", true},  {"20070229", false}, {"19000229", false}, {"20000229", true},
               {"20080431", false}, {"20081301", false}, {"20080100", false}, {"2008011", false},
               {"2008-1-1", false}, {"00000101", false}, {"00010101", true},  {"99991231", true},
               {" 2008010", false}, {"", false}};
  // Leap days follow the Gregorian rule, so 1900 is refused and 2000 accepted; year 0 is refused,
  // and the text must be exactly eight digits.
  for (const auto& c : cases) EXPECT_EQ(IsDateText(c.text), c.valid) << c.text;
  EXPECT_THROW(Date::Parse("20070229"), ConvertError);
  const Date d = Date::Parse("20080115");
  EXPECT_EQ(d.Year(), 2008);
  EXPECT_EQ(d.Month(), 1);
  EXPECT_EQ(d.Day(), 15);
  EXPECT_EQ(d.ToText(), "20080115");
  EXPECT_EQ(d.YearMonthText(), "200801");
  EXPECT_EQ(Date::Parse("19700101").DaysSinceEpoch(), 0);
  // The 30 years to 2000 hold 7 leap days, 30 × 365 + 7 = 10957, and January plus a leap February
  // add 31 + 29 to give 11017.
  EXPECT_EQ(Date::Parse("20000301").DaysSinceEpoch(), 11017);
}

TEST(Dates, AddsDaysAndMonthsExactly) {
  const struct {
    const char* from;
    int days;
    int months;
    const char* to;
  } cases[] = {
      {"20080228", 1, 0, "20080229"},   {"20080228", 2, 0, "20080301"},
      {"20070228", 1, 0, "20070301"},   {"20081231", 1, 0, "20090101"},
      {"20080301", -1, 0, "20080229"},  {"20080115", -30, 0, "20071216"},
      {"20080131", 0, 1, "20080229"},   {"20070131", 0, 1, "20070228"},
      {"20081130", 0, 3, "20090228"},   {"20080331", 0, -1, "20080229"},
      {"20081215", 0, 1, "20090115"},   {"20080229", 0, 12, "20090228"},
      {"20080229", 0, -48, "20040229"}, {"20080115", 0, -13, "20061215"},
  };
  for (const auto& c : cases) {
    // Days are added before months; a month step landing past the end of a shorter month clamps to
    // its last day, so 20080131 plus one month gives 20080229.
    const Date d = Date::Parse(c.from).AddDays(c.days).AddMonths(c.months);
    EXPECT_EQ(d.ToText(), c.to) << c.from << " " << c.days << "d " << c.months << "m";
  }
  EXPECT_EQ(Date::Parse("20080210").LastDayOfMonth().ToText(), "20080229");
  EXPECT_EQ(Date::Parse("21000210").LastDayOfMonth().ToText(), "21000228");
  EXPECT_EQ(Date::Parse("20081231").FirstDayOfMonth().ToText(), "20081201");
  // Arithmetic that leaves years 1 to 9999 throws ConvertError, including a day count far too
  // large for any date.
  EXPECT_THROW(Date::Parse("99991231").AddDays(1), ConvertError);
  EXPECT_THROW(Date::Parse("00010115").AddMonths(-1), ConvertError);
  EXPECT_THROW(Date::Parse("20080101").AddDays(INT64_MAX), ConvertError);
}

TEST(Dates, YearMonthsAndTimes) {
  for (const char* ym : {"200801", "000101", "999912"}) EXPECT_TRUE(IsYearMonthText(ym)) << ym;
  for (const char* ym : {"200813", "200800", "000001", "-20081", " 20081", "2008011", "2008"})
    EXPECT_FALSE(IsYearMonthText(ym)) << ym;
  // Year-months step across year ends: 200712 plus 13 months is 200901.
  EXPECT_EQ(AddMonthsToYearMonth("200801", -1), "200712");
  EXPECT_EQ(AddMonthsToYearMonth("200712", 13), "200901");
  EXPECT_THROW(AddMonthsToYearMonth("2008", 1), ConvertError);

  // Times need exactly four digits, with hours 00 to 23 and minutes 00 to 59.
  for (const char* t : {"0000", "0930", "2359"}) EXPECT_TRUE(IsTimeText(t)) << t;
  for (const char* t : {"2400", "1260", "930", "09:3", "09300", "ab12"})
    EXPECT_FALSE(IsTimeText(t)) << t;
}

}  // namespace
}  // namespace zid
