#include "platform/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/errors.h"

namespace zid {
namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The 15 significant digits and the decimal exponent of v: v = 0.d1..d15 * 10^(exp10).
struct Decimal15 {
  bool negative = false;
  char digits[15] = {};
  int exp10 = 0;
};

Decimal15 ToDecimal15(double v) {
  // As printf's "%.14e" (d.dddddddddddddde+XX), correctly rounded, without its cost: prices
  // are formatted thousands of times whenever a bill is shown.
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific, 14);
  *res.ptr = '\0';
  Decimal15 d;
  const char* p = buf;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  int n = 0;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9' && n < 15) d.digits[n++] = *p;
  d.exp10 = (*p == 'e') ? std::atoi(p + 1) + 1 : 1;
  return d;
}

}  // namespace

std::string FloatToText(double v) {
  if (v == 0) return "0";
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  std::string s(buf, res.ptr);  // as printf's "%.15g"
  const auto e = s.find('e');
  if (e == std::string::npos) return s;
  // 1e+20 -> 1E20, 1.5e-07 -> 1.5E-7
  std::string mant = s.substr(0, e);
  int exp = std::atoi(s.c_str() + e + 1);
  return mant + "E" + std::to_string(exp);
}

std::string FormatFixed(double v, int decimals) {
  if (decimals < 0) decimals = 0;
  if (v != v || v == std::numeric_limits<double>::infinity() ||
      v == -std::numeric_limits<double>::infinity())
    return FloatToText(v);
  const Decimal15 d = ToDecimal15(v);
  // The rounded digits: digits[i] has weight 10^(exp10-1-i). A place in front takes the carry
  // of 9.99.. -> 10.0..; the first digit is never 0, so count == 0 means the result is zero.
  char place[16];
  char* digits = place + 1;
  int count = 0;
  int exp10 = d.exp10;
  const int keep = d.exp10 + decimals;  // how many of the 15 digits stay
  if (v != 0 && keep >= 0) {
    std::memcpy(digits, d.digits, sizeof d.digits);
    count = keep < 15 ? keep : 15;
    if (keep < 15 && d.digits[keep] >= '5') {
      int i = keep - 1;
      for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        *--digits = '1';
        ++count;
        ++exp10;
      }
    }
  }
  // Lay the digits out around the decimal point, in one string of the final length.
  const bool minus = d.negative && count > 0;
  const int intLen = (count > 0 && exp10 > 0) ? exp10 : 1;
  std::string out(minus + intLen + (decimals > 0 ? 1 + decimals : 0), '0');
  char* p = out.data();
  if (minus) *p++ = '-';
  if (intLen == exp10) std::memcpy(p, digits, std::min(count, exp10));
  p += intLen;
  if (decimals > 0) {
    *p++ = '.';
    // Fraction place j holds digit exp10 + j where that is one of the kept digits.
    const int first = std::max(0, -exp10);
    const int last = std::min(decimals, count - exp10);
    if (first < last) std::memcpy(p + first, digits + exp10 + first, last - first);
  }
  return out;
}

bool TryParseFloat(std::string_view text, double& out) {
  std::string_view s = TrimBlanks(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  // Check the shape ourselves: [-]digits[.digits][e[+-]digits], at least one mantissa digit.
  size_t i = 0, n = s.size(), mant = 0;
  if (i < n && s[i] == '-') ++i;
  while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++mant;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++mant;
  }
  if (mant == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != n) return false;
  // The shape is checked; from_chars reads it as strtod would, correctly rounded.
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec == std::errc::result_out_of_range) {
    std::string buf(s);
    out = std::strtod(buf.c_str(), nullptr);  // overflow and underflow as strtod gives them
    return true;
  }
  return ec == std::errc() && ptr == s.data() + s.size();
}

bool TryParseInt64(std::string_view text, std::int64_t& out) {
  std::string_view s = TrimBlanks(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

double ParseFloat(std::string_view text) {
  double v = 0;
  if (!TryParseFloat(text, v)) throw ConvertError("'" + std::string(text) + "' 不是有效的数值");
  return v;
}

std::int64_t ParseInt64(std::string_view text) {
  std::int64_t v = 0;
  if (!TryParseInt64(text, v)) throw ConvertError("'" + std::string(text) + "' 不是有效的整数");
  return v;
}

std::int32_t ParseInt32(std::string_view text) {
  std::int64_t v = ParseInt64(text);
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    throw ConvertError("'" + std::string(text) + "' 不是有效的整数");
  return static_cast<std::int32_t>(v);
}

}  // namespace zid
