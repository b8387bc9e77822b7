/*
 * Reads PostgreSQL text-format values as numbers, writes doubles back as shortest text, and checks
 * and escapes text for a COPY line. PgIntValue falls back to PgFloatValue when the whole text is
 * not an integer.
 */
#include "coordinator/pg_values.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/errors.h"
#include "platform/utf8.h"

namespace zid::coord {

std::int64_t PgIntValue(std::string_view text) {
  if (text == "t") return 1;
  if (text == "f") return 0;
  std::int64_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // Only a full match counts here. "3.7" goes on to the float path and becomes 3; "-3.7" becomes
  // -3, because the cast truncates toward zero.
  if (ec == std::errc() && end == text.data() + text.size()) return n;
  const double d = PgFloatValue(text);
  if (!std::isfinite(d)) return 0;
  // The bounds lie just inside the int64 range (about ±9.22e18), so the cast below cannot
  // overflow.
  if (d >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  if (d <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(d);
}

double PgFloatValue(std::string_view text) {
  if (text == "t") return 1;
  if (text == "f") return 0;
  double d = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  // Any parsed prefix is accepted: "12abc" gives 12.
  return ec == std::errc() ? d : 0;
}

std::string PgFloatText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  // Without a format argument, to_chars writes the shortest text that reads back exactly. On
  // failure the result is empty.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, ec == std::errc() ? end : buf);
}

void CheckPgText(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) throw Error("文本中不能含有空字符");
  if (!IsValidUtf8(text)) throw Error("文本不是有效的 UTF-8 编码");
}

void AppendCopyText(std::string& line, std::string_view text) {
  CheckPgText(text);
  for (char c : text) {
    switch (c) {
      // Tab and newline separate fields and rows in COPY's text format, so they and the backslash
      // itself must be escaped.
      case '\\': line += "\\\\"; break;
      case '\t': line += "\\t"; break;
      case '\n': line += "\\n"; break;
      case '\r': line += "\\r"; break;
      default: line += c; break;
    }
  }
}

}  // namespace zid::coord
