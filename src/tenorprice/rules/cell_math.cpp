/*
 * Wraps the price arithmetic and the "0.00"-style formatters so that any non-finite value becomes
 * 0 before it is shown. The Blank variants then turn a zero text into an empty cell.
 */
#include "tenorprice/rules/cell_math.h"

#include <cmath>

#include "common/number_helpers.h"
#include "platform/number_text.h"

namespace zid::rules {
namespace {

double Finite(double v) {
  return std::isfinite(v) ? v : 0;
}

}  // namespace

double Ratio(double a, double b) {
  // Testing b first gives 0 for both x/0 and 0/0 without relying on Finite to catch the infinity
  // or NaN.
  return b == 0 ? 0 : Finite(a / b);
}

double Times(double a, double b) {
  return Finite(a * b);
}

std::string Blank2(double v) {
  return BlankIfZero(Format2(Finite(v)));
}

std::string Blank4(double v) {
  return BlankIfZero(Format4(Finite(v)));
}

std::string BlankPercent(double v) {
  return BlankIfZero(FormatPercent2(Finite(v)));
}

std::string Margin(std::string_view price, std::string_view cost) {
  const double p = TextToNumber(price), c = TextToNumber(cost);
  // The markup (p / c - 1) * 100 is tested here before PercentOver formats it. A zero cost or an
  // overflowing quotient gives empty text instead.
  if (c == 0 || !std::isfinite((p / c - 1) * 100)) return {};
  return PercentOver(price, cost);
}

std::string WithPercent(std::string_view percent, std::string_view base,
                        std::string_view fallback) {
  const double p = TextToNumber(percent), b = TextToNumber(base);
  // If base * (1 + percent / 100) overflows, the caller's fallback text is returned unchanged.
  if (!std::isfinite(b * (p / 100 + 1))) return std::string(fallback);
  return ApplyPercent(percent, base, fallback);
}

}  // namespace zid::rules
