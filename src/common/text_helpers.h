#pragma once
// Choices and code-and-name texts ("code name", one blank between) used across the windows.

#include <string>
#include <string_view>

namespace zid {

inline std::string IfStr(bool flag, std::string_view a, std::string_view b) {
  return std::string(flag ? a : b);
}
inline int IfInt(bool flag, int a, int b) {
  return flag ? a : b;
}

// The text without leading and trailing blanks and control characters.
std::string_view TrimText(std::string_view text);

// "0101 食品" -> "0101"; the whole text when it has no blank.
std::string CodeBeforeSpace(std::string_view text);
// "0101 食品" -> "食品"; empty when the text has no blank.
std::string NameAfterSpace(std::string_view text);

// Every occurrence of `pattern`, scanning left to right without overlap ("aaa", "aa", "b"
// gives "ba"). An empty pattern changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view pattern,
                       std::string_view replacement);

}  // namespace zid
