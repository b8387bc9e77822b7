/*
 * Checks the conversions between numbers and text. FloatToText gives the shortest form of a value
 * with at most fifteen significant digits. FormatFixed rounds half away from zero on that
 * fifteen-digit decimal form, not on the exact binary value. The strict decimal parsers refuse
 * anything but plain decimal text. Fixed cases pin edges such as negative zero, huge and tiny
 * magnitudes, negative decimal counts and infinities, and a seeded random run compares FormatFixed
 * with ReferenceFixed, a string-based rounding written here.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/errors.h"

namespace zid {
namespace {

// 11.3 / 1.13 is not exactly 10 in binary and 0.1 + 0.2 is not exactly 0.3; rounding to fifteen
// significant digits hides that error. 1e20 switches to an exponent form, while a fifteen-digit
// integer stays positional.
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

// Values such as 2.675 and 1.005 are stored as doubles just below the half, so rounding the exact
// double would give 2.67 and 1.00; the expected texts round the fifteen-digit decimal form
// instead. A result that rounds to zero carries no minus sign, as -0.004 shows.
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

TEST(FormatFixed, EdgesOfRoundingAndLayout) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double v;
    int decimals;
    std::string text;
  } cases[] = {{0.5, 0, "1"},
               {-0.5, 0, "-1"},
               {0.49, 0, "0"},
               {-0.49, 0, "0"},
               {2.5, 0, "3"},
               {0.05, 1, "0.1"},
               {0.0005, 3, "0.001"},
               {0.00049, 3, "0.000"},
               {9.995, 3, "9.995"},
               {-9.995, 2, "-10.00"},
               {999.9996, 3, "1000.000"},
               {999999999999999.5, 0, "1000000000000000"},
               {999999999999999.5, 2, "1000000000000000.00"},
               {123456789012345678.0, 1, "123456789012346000.0"},
               {1e-20, 2, "0.00"},
               {1e-20, 0, "0"},
               {5e-7, 6, "0.000001"},
               {4.9e-7, 6, "0.000000"},
               {-0.0, 2, "0.00"},
               {-0.0, 0, "0"},
               {-1e-9, 4, "0.0000"},
               {1.5, -3, "2"},
               {0.1, 6, "0.100000"},
               {1e300, 0, "1" + std::string(300, '0')},
               {-1e21, 1, "-1" + std::string(21, '0') + ".0"},
               {5e-324, 6, "0.000000"},
               {1.7976931348623157e308, 0, "179769313486232" + std::string(294, '0')},
               {inf, 2, "inf"},
               {-inf, 2, "-inf"}};
  for (const auto& c : cases)
    EXPECT_EQ(FormatFixed(c.v, c.decimals), c.text) << c.v << " at " << c.decimals;
  // NaN has no fixed layout; FormatFixed only has to agree with FloatToText's text for it.
  EXPECT_EQ(FormatFixed(std::nan(""), 2), FloatToText(std::nan("")));
}

// The plain way: printf's 15 significant digits, rounded half up by hand on a string.
std::string ReferenceFixed(double v, int decimals) {
  char buf[64];
  // %.14e prints one digit, a point, fourteen more digits and the exponent, fifteen significant
  // digits in all; 2.675 prints as 2.67500000000000e+00.
  std::snprintf(buf, sizeof buf, "%.14e", v);
  const bool negative = buf[0] == '-';
  // Skipping the sign leaves p on the first digit; digits takes it and the fourteen after the
  // point, so it always holds fifteen characters.
  const char* p = buf + negative;
  std::string digits{p[0]};
  digits.append(p + 2, 14);
  // exp10 counts the digits before the decimal point: an exponent of +00 gives 1 and -03 gives -2.
  int exp10 = std::atoi(std::strchr(buf, 'e') + 1) + 1;
  // keep is how many of the fifteen digits survive; for 2.675 at 2 places keep is 3, and
  // digits[3], a '5', rounds 267 up to 268.
  const int keep = exp10 + decimals;
  // A negative keep means the first digit lies two or more places past the last kept one, so the
  // value rounds to zero. keep == 0 falls through because that first digit can still round up:
  // 0.005 at 2 ends up as "1" with exp10 -1, giving 0.01.
  if (v == 0 || keep < 0) {
    digits.clear();
  } else if (keep < 15) {
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    // The carry turns trailing nines into zeros. If every kept digit was a nine, a leading 1 goes
    // in and the point moves one place right: 9.995 at 2 becomes "1000" with exp10 2, giving
    // 10.00.
    if (up) {
      int i = keep - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits.insert(digits.begin(), '1');
        ++exp10;
      }
    }
  }
  // Positions outside digits read as '0', which supplies both the zeros after large values and the
  // leading zeros of small ones.
  auto digitAt = [&](int pos) {
    return pos >= 0 && pos < static_cast<int>(digits.size()) ? digits[pos] : '0';
  };
  std::string whole, fraction;
  for (int pos = 0; pos < exp10; ++pos) whole += digitAt(pos);
  for (int pos = exp10; pos < exp10 + decimals; ++pos) fraction += digitAt(pos);
  // Leading zeros come off the whole part, and a result that is zero in every digit drops its
  // minus sign, matching FormatFixed's -0.004 giving 0.00.
  whole.erase(0, whole.find_first_not_of('0'));
  if (whole.empty()) whole = "0";
  const bool zero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
  return (negative && !zero ? "-" : "") + whole + (decimals > 0 ? "." + fraction : "");
}

// Cycles through four value shapes for up to 300000 draws and stops after ten mismatches, so a
// broken formatter gives a short report. The fixed seed makes every run check the same values.
TEST(FormatFixed, MatchesPlainRoundingOnRandomValues) {
  std::mt19937_64 rng(20261213);
  std::uniform_int_distribution<int> decimalsOf(0, 6);
  std::uniform_int_distribution<int> exponentOf(-12, 18);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<std::int64_t> cents(-100000000, 100000000);
  std::uniform_int_distribution<std::uint64_t> bits;
  int mismatches = 0;
  for (int n = 0; n < 300000 && mismatches < 10; ++n) {
    double v = 0;
    switch (n % 4) {
      case 0:  // any magnitude
        v = unit(rng) * std::pow(10.0, exponentOf(rng));
        break;
      case 1:  // prices and quantities, many of them on a half
        v = static_cast<double>(cents(rng)) / 1000;
        break;
      case 2:  // halves of the last kept place: x.5, x.05, x.005 ...
        // Adding 0.5 and dividing by a power of ten lands on a half of the last place for that
        // power. The decimal count drawn later is separate, so only some draws test that exact
        // half.
        v = (static_cast<double>(cents(rng)) + 0.5) / std::pow(10.0, decimalsOf(rng));
        break;
      // Random bit patterns reach subnormals and extreme exponents. Infinity and NaN patterns
      // become zero, because the reference reads digits and an exponent that those values do not
      // print.
      default: {  // any bit pattern that is a finite number
        const std::uint64_t b = bits(rng);
        std::memcpy(&v, &b, sizeof v);
        if (!std::isfinite(v)) v = 0;
      }
    }
    const int decimals = decimalsOf(rng);
    const std::string want = ReferenceFixed(v, decimals);
    const std::string got = FormatFixed(v, decimals);
    if (got != want) {
      ++mismatches;
      // hexfloat prints the exact bits of the value, so a failing case can be reproduced.
      ADD_FAILURE() << std::hexfloat << v << " at " << decimals << ": " << got << " != " << want;
    }
  }
}

// Surrounding blanks, a sign, a missing leading digit and an exponent are accepted. Thousands
// separators, percent signs, hex, an incomplete exponent and a lone point are refused both by
// TryParseFloat's false and by ParseFloat's ConvertError.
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
