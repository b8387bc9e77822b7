/*
 * Tests the year-month helpers on six-digit YYYYMM text. IsYearMonth accepts only months 01 to 12.
 * PrevYearMonth goes back one month, crossing into December of the previous year, and throws on
 * malformed input. MonthList replaces the list with every month from highest down to lowest, both
 * included, and leaves it empty for reversed or malformed bounds. EndOfMonthPlusTwo gives the last
 * day of the month two months after the date's month, for text dates and for Date values.
 */
#include "common/year_month.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace zid {
namespace {

using List = std::vector<std::string>;

TEST(YearMonth, IsYearMonthAndPrevYearMonth) {
  for (const char* ym : {"200801", "199912"}) EXPECT_TRUE(IsYearMonth(ym)) << ym;
  for (const char* ym : {"", "20081", "2008011", "200813", "200800", "-20081", " 20081", "2008年"})
    EXPECT_FALSE(IsYearMonth(ym)) << ym;
  // January wraps back to December of the year before.
  EXPECT_EQ(PrevYearMonth("200801"), "200712");
  EXPECT_EQ(PrevYearMonth("200803"), "200802");
  EXPECT_EQ(PrevYearMonth("200812"), "200811");
  EXPECT_THROW(PrevYearMonth("2008"), ConvertError);
  EXPECT_THROW(PrevYearMonth("200813"), ConvertError);
}

TEST(YearMonth, MonthListNewestFirst) {
  List list{"stale"};
  MonthList("200711", "200801", list);
  EXPECT_EQ(list, (List{"200801", "200712", "200711"}));
  MonthList("200801", "200801", list);
  EXPECT_EQ(list, (List{"200801"}));
  MonthList("200802", "200801", list);  // highest below lowest
  EXPECT_TRUE(list.empty());
  MonthList("199001", "200801", list);
  // 199001 through 200801 spans 18 whole years of 12 months plus 200801 itself: 217 entries.
  EXPECT_EQ(list.size(), 18u * 12 + 1);
  EXPECT_EQ(list.back(), "199001");
}

TEST(YearMonth, MonthListEndsForBadBounds) {
  // An empty or malformed lowest compared below every year-month and never stopped the list.
  const struct {
    const char* lowest;
    const char* highest;
  } cases[] = {{"", "200801"}, {"2007", "200801"},   {"abcdef", "200801"},
               {"200701", ""}, {"200701", "zzzzzz"}, {"200701", "200713"}};
  for (const auto& c : cases) {
    List list{"stale"};
    MonthList(c.lowest, c.highest, list);
    EXPECT_TRUE(list.empty()) << c.lowest << ".." << c.highest;
  }
}

TEST(YearMonth, EndOfMonthPlusTwo) {
  const struct {
    const char* date;
    const char* end;
  } cases[] = {{"20080115", "20080331"}, {"20081130", "20090131"}, {"20071215", "20080229"},
               {"20071231", "20080229"}, {"20081231", "20090228"}, {"20080101", "20080331"},
               {"20080229", "20080430"}, {"21001201", "21010228"}};
  for (const auto& c : cases) EXPECT_EQ(EndOfMonthPlusTwo(c.date), c.end) << c.date;
  EXPECT_EQ(EndOfMonthPlusTwo(Date::Parse("20080115")), Date::Parse("20080331"));
  EXPECT_THROW(EndOfMonthPlusTwo("2008-01-15"), ConvertError);
}

}  // namespace
}  // namespace zid
