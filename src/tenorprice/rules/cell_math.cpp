#include "tenorprice/rules/cell_math.h"

#include <cmath>

#include "common/number_helpers.h"
#include "platform/number_text.h"

namespace zid::rules {
namespace {

double Finite(double v) {
  return std::isfinite(v) ? v : 0;
}

// A number formatted by Format2, Format4 or FormatPercent2, left empty when it reads as zero
// (no digit but 0): BlankIfZero without reading the text back. Lines are derived by the
// thousand whenever a goods is shown.
template <class Format>
std::string BlankIfZeroFormatted(double v, Format format) {
  v = Finite(v);
  if (v == 0) return {};
  std::string text = format(v);
  if (text.find_first_of("123456789") == std::string::npos) return {};
  return text;
}

}  // namespace

double Ratio(double a, double b) {
  return b == 0 ? 0 : Finite(a / b);
}

double Times(double a, double b) {
  return Finite(a * b);
}

std::string Blank2(double v) {
  return BlankIfZeroFormatted(v, [](double x) { return Format2(x); });
}

std::string Blank4(double v) {
  return BlankIfZeroFormatted(v, [](double x) { return Format4(x); });
}

std::string BlankPercent(double v) {
  return BlankIfZeroFormatted(v, [](double x) { return FormatPercent2(x); });
}

// PercentOver of the two texts, read once.
std::string Margin(std::string_view price, std::string_view cost) {
  const double p = TextToNumber(price), c = TextToNumber(cost);
  if (p == 0 || c == 0) return {};
  const double margin = (p / c - 1) * 100;
  return std::isfinite(margin) ? FormatPercent2(margin) : std::string();
}

std::string WithPercent(std::string_view percent, std::string_view base,
                        std::string_view fallback) {
  const double p = TextToNumber(percent), b = TextToNumber(base);
  if (!std::isfinite(b * (p / 100 + 1))) return std::string(fallback);
  return ApplyPercent(percent, base, fallback);
}

}  // namespace zid::rules
