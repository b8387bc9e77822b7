#pragma once
// Numbers as text, with the module's rules: floats print in their shortest form of at
// most 15 significant digits; fixed formats round half away from zero on that form.

#include <cstdint>
#include <string>
#include <string_view>

namespace zid {

// 10 -> "10", 12.5 -> "12.5", 11.3 / 1.13 -> "10".
std::string FloatToText(double v);

// v rounded to `decimals` places, half away from zero on the 15-digit decimal form of v:
// FormatFixed(2.675, 2) == "2.68", FormatFixed(1.005, 2) == "1.01".
std::string FormatFixed(double v, int decimals);

// The formats the windows use: "0.00", "0.0000" and "0.00%" (the % is a literal suffix).
inline std::string Format2(double v) {
  return FormatFixed(v, 2);
}
inline std::string Format4(double v) {
  return FormatFixed(v, 4);
}
inline std::string FormatPercent2(double v) {
  return FormatFixed(v, 2) + "%";
}

// Strict conversions: surrounding blanks are allowed, anything else that is not a
// decimal number raises ConvertError naming the text.
double ParseFloat(std::string_view text);
std::int64_t ParseInt64(std::string_view text);
std::int32_t ParseInt32(std::string_view text);

// The same without raising: false when the text is not a number.
bool TryParseFloat(std::string_view text, double& out);
bool TryParseInt64(std::string_view text, std::int64_t& out);

}  // namespace zid
