/*
 * Converts grid-cell texts to numbers and back. An empty text reads as zero and one trailing
 * percent sign is allowed. Integers can be zero-padded. The markup and price helpers are built on
 * TextToNumber.
 */
#include "common/number_helpers.h"

#include "common/text_helpers.h"
#include "platform/errors.h"
#include "platform/number_text.h"

namespace zid {

bool IsInt64Text(std::string_view text) {
  std::int64_t v = 0;
  // The trim serves only the blank test; the untrimmed text is what gets parsed.
  return !TrimText(text).empty() && TryParseInt64(text, v);
}

double TextToNumber(std::string_view text) {
  if (text.empty()) return 0;
  std::string_view number = text;
  // Only one trailing '%' is removed.
  if (number.back() == '%') number.remove_suffix(1);
  double v = 0;
  // The message quotes the original text, percent sign included.
  if (!TryParseFloat(number, v)) throw ConvertError("'" + std::string(text) + "' 不是有效的数值");
  return v;
}

int TextToInt(std::string_view text) {
  return text.empty() ? 0 : ParseInt32(text);
}

std::string BlankIfZero(std::string_view text) {
  return TextToNumber(text) != 0 ? std::string(text) : std::string();
}

std::string PadIntText(int n, bool cut, std::int64_t value) {
  std::string text = std::to_string(value);
  const auto width = static_cast<std::size_t>(n < 0 ? 0 : n);
  if (text.size() > width) {
    // Keeps the last width characters: (3, true, 12345) gives "345", and -1234 with width 3 gives
    // "234", losing the minus sign.
    if (cut) text.erase(0, text.size() - width);
  } else {
    // Zeros go after a minus sign: (5, false, -42) gives "-0042".
    text.insert(value < 0 ? 1 : 0, width - text.size(), '0');
  }
  return text;
}

std::string PercentOver(std::string_view a, std::string_view b) {
  const double price = TextToNumber(a);
  const double cost = TextToNumber(b);
  if (price == 0 || cost == 0) return {};
  // e.g. price "12" over cost "10" gives (1.2 - 1) * 100 = 20, formatted by FormatPercent2.
  return FormatPercent2((price / cost - 1) * 100);
}

std::string ApplyPercent(std::string_view percent, std::string_view base,
                         std::string_view fallback) {
  const double p = TextToNumber(percent);
  const double b = TextToNumber(base);
  if (p == 0 || b == 0) return std::string(fallback);
  // e.g. percent "20%" on base "10" gives 10 * 1.2 = 12, formatted by Format2.
  return Format2(b * (p / 100 + 1));
}

}  // namespace zid
