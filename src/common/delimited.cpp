/*
 * Handles separated texts three ways: it counts fields, takes the n-th field by walking
 * separators, and splits a text into a trimmed list that reports empty parts.
 */
#include "common/delimited.h"

#include <algorithm>

#include "common/text_helpers.h"

namespace zid {

int FieldCount(std::string_view text, char separator) {
  if (text.empty()) return 0;
  // e.g. "a;b;;c" gives 1 + 3 = 4, and a lone ";" gives 2.
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), separator));
}

std::string GetField(std::string_view text, char separator, int n) {
  if (n < 1) return {};
  std::size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const auto sep = text.find(separator, start);
    if (sep == std::string_view::npos) return {};
    start = sep + 1;
  }
  // With no later separator, find returns npos and npos - start stays huge, so substr runs to the
  // end of the text.
  const std::string_view field = text.substr(start, text.find(separator, start) - start);
  // A field as long as the text means no separator was met, so GetField("abc", ';', 1) gives ""
  // rather than "abc".
  if (field.size() == text.size()) return {};
  return std::string(field);
}

bool SplitToList(std::string_view separator, std::string_view text,
                 std::vector<std::string>& list) {
  list.clear();
  bool allFilled = true;
  const auto add = [&](std::string_view part) {
    part = TrimText(part);
    allFilled = allFilled && !part.empty();
    list.emplace_back(part);
  };
  // An empty separator would match at position 0 forever without advancing, so the loop is skipped
  // and the whole text becomes one part.
  if (!separator.empty()) {
    for (auto sep = text.find(separator); sep != std::string_view::npos;
         sep = text.find(separator)) {
      add(text.substr(0, sep));
      text.remove_prefix(sep + separator.size());
    }
  }
  // The rest after the last separator is always added, so "a;" yields "a" and "" and returns
  // false.
  add(text);
  return allFilled;
}

}  // namespace zid
