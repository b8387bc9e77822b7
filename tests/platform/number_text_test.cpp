#include "platform/number_text.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace zid {
namespace {

TEST(FloatToText, ShortestFormWithFifteenDigits) {
  const struct {
    double v;
    const char* text;
  } cases[] = {{10, "10"},
               {12.5, "12.5"},
               {11.3 / 1.13, "10"},
               {0.1 + 0.2, "0.3"},
               {-3.25, "-3.25"},
               {0, "0"},
               {1.0 / 3, "0.333333333333333"},
               {1e20, "1E20"},
               {123456789012345.0, "123456789012345"}};
  for (const auto& c : cases) EXPECT_EQ(FloatToText(c.v), c.text) << c.v;
}

TEST(FormatFixed, RoundsHalfAwayFromZeroOnDecimalForm) {
  const struct {
    double v;
    int decimals;
    const char* text;
  } cases[] = {{2.675, 2, "2.68"},
               {1.005, 2, "1.01"},
               {-1.005, 2, "-1.01"},
               {0.005, 2, "0.01"},
               {0.004, 2, "0.00"},
               {-0.004, 2, "0.00"},
               {0.0004, 2, "0.00"},
               {9.995, 2, "10.00"},
               {99.5, 0, "100"},
               {12, 4, "12.0000"},
               {0, 2, "0.00"},
               {1234567.891, 2, "1234567.89"},
               {11.3 / 1.13, 2, "10.00"},
               {1e20, 2, "100000000000000000000.00"}};
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.v, c.decimals), c.text) << c.v;
  EXPECT_EQ(FormatPercent2(25), "25.00%");
}

TEST(ParseNumbers, AcceptsDecimalTextOnly) {
  EXPECT_DOUBLE_EQ(ParseFloat(" 12.5 "), 12.5);
  EXPECT_DOUBLE_EQ(ParseFloat("-.5"), -0.5);
  EXPECT_DOUBLE_EQ(ParseFloat("1e3"), 1000);
  EXPECT_EQ(ParseInt64("+42"), 42);
  for (const char* bad : {"", " ", "abc", "1,000", "12.5%", "1e", "--1", "0x10", "."}) {
    double d;
    EXPECT_FALSE(TryParseFloat(bad, d)) << bad;
    EXPECT_THROW(ParseFloat(bad), ConvertError) << bad;
  }
  EXPECT_THROW(ParseInt64("1.5"), ConvertError);
  EXPECT_THROW(ParseInt32("3000000000"), ConvertError);
}

}  // namespace
}  // namespace zid
