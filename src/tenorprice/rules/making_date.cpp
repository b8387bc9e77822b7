/*
 * Parses typed making dates into "YYYYMMDD" and formats "YYYYMMDD" back with dashes.
 */
#include "tenorprice/rules/making_date.h"

#include "common/text_helpers.h"
#include "platform/dates.h"

namespace zid {

std::optional<std::string> ReadMakingDate(std::string_view text) {
  text = TrimText(text);
  // A text already in date form (such as "20080115") is returned as trimmed.
  if (IsDateText(text)) return std::string(text);
  int parts[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int part = 0;
  char separator = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      // The year may have up to 4 digits and the month and day up to 2 each; one digit more
      // rejects the text.
      if (++digits[part] > (part == 0 ? 4 : 2)) return std::nullopt;
      parts[part] = parts[part] * 10 + (c - '0');
    } else if ((c == '-' || c == '/' || c == '.') && part < 2 && digits[part] > 0 &&
               (separator == 0 || separator == c)) {
      separator = c;
      ++part;
    } else {
      return std::nullopt;
    }
  }
  // "2008/1/15" ends with parts {2008, 1, 15} and digits {4, 1, 2}. It passes here, and
  // Date::FromParts then rejects impossible days such as month 13.
  if (part != 2 || digits[0] != 4 || digits[2] == 0) return std::nullopt;
  const auto date = Date::FromParts(parts[0], parts[1], parts[2]);
  if (!date) return std::nullopt;
  return date->ToText();
}

std::string DashedDate(std::string_view d) {
  // Texts shorter than 8 characters come back unchanged; longer ones use only their first 8
  // characters.
  if (d.size() < 8) return std::string(d);
  return std::string(d.substr(0, 4)) + "-" + std::string(d.substr(4, 2)) + "-" +
         std::string(d.substr(6, 2));
}

}  // namespace zid
