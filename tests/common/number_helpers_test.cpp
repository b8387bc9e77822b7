/*
 * Tests the number text helpers. TextToNumber accepts one trailing percent sign and surrounding
 * blanks, reads empty text as 0 and throws ConvertError on anything else; TextToInt also throws
 * outside the int range. PadIntText zero-pads to n characters, the sign included, and with cut
 * keeps only the last n digits. PercentOver gives the first value's change over the second with
 * two decimals, and ApplyPercent scales a base by a percentage, falling back to its third
 * argument.
 */
#include "common/number_helpers.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace zid {
namespace {

TEST(TextToNumber, EmptyIsZeroAndOnePercentSignIsDropped) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"", 0}, {"12.5%", 12.5}, {"12.5", 12.5}, {"-3", -3}, {" 7 ", 7}, {"0.00%", 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextToNumber(c.text), c.value) << c.text;
  for (const char* bad : {"%", "12.5%%", "abc", " ", "1,000", "%5"})
    EXPECT_THROW(TextToNumber(bad), ConvertError) << bad;
  EXPECT_EQ(TextToInt(""), 0);
  EXPECT_EQ(TextToInt("42"), 42);
  EXPECT_THROW(TextToInt("4.2"), ConvertError);
  // 3000000000 is above the 32-bit signed maximum of 2147483647, so it cannot convert.
  EXPECT_THROW(TextToInt("3000000000"), ConvertError);
}

TEST(NumberHelpers, IntegerTests) {
  // The int64 maximum passes with surrounding blanks, while one more than that fails below.
  EXPECT_TRUE(IsInt64Text(" 9223372036854775807 "));
  EXPECT_TRUE(IsInt64Text("-5"));
  for (const char* bad : {"", "  ", "1.0", "9223372036854775808", "12a"})
    EXPECT_FALSE(IsInt64Text(bad)) << bad;
}

TEST(NumberHelpers, BlankIfZero) {
  EXPECT_EQ(BlankIfZero("0.00"), "");
  EXPECT_EQ(BlankIfZero("0.00%"), "");
  EXPECT_EQ(BlankIfZero(""), "");
  EXPECT_EQ(BlankIfZero("0.01"), "0.01");
  EXPECT_THROW(BlankIfZero("x"), ConvertError);
}

TEST(NumberHelpers, PadIntText) {
  const struct {
    int n;
    bool cut;
    std::int64_t value;
    const char* text;
  } cases[] = {{2, true, 123, "23"},  {2, false, 123, "123"}, {5, false, 42, "00042"},
               {3, true, 123, "123"}, {0, true, 7, ""},       {4, false, -5, "-005"}};
  for (const auto& c : cases) EXPECT_EQ(PadIntText(c.n, c.cut, c.value), c.text) << c.value;
}

TEST(NumberHelpers, MarkupsAndPercentPrices) {
  EXPECT_EQ(PercentOver("12", "10"), "20.00%");
  // (10 - 12) / 12 = -16.666…%, rounded to -16.67%.
  EXPECT_EQ(PercentOver("10", "12"), "-16.67%");
  EXPECT_EQ(PercentOver("0", "10"), "");
  EXPECT_EQ(PercentOver("12", ""), "");
  // 10 × (1 + 25/100) = 12.50; the fallback is returned only when the percentage is 0 or the base
  // is empty.
  EXPECT_EQ(ApplyPercent("25%", "10", "9.99"), "12.50");
  EXPECT_EQ(ApplyPercent("-10", "2.675", "x"), "2.41");  // 2.4075 rounds half away from zero
  EXPECT_EQ(ApplyPercent("0", "10", "9.99"), "9.99");
  EXPECT_EQ(ApplyPercent("25", "", "9.99"), "9.99");
  EXPECT_THROW(PercentOver("a", "1"), ConvertError);
}

}  // namespace
}  // namespace zid
