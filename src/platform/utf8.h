#pragma once
// Walking UTF-8 texts one character at a time, strictly: overlong forms, surrogates and
// code points above U+10FFFF are not characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace zid {

struct Utf8Char {
  char32_t codePoint = 0;
  std::size_t length = 1;  // bytes taken; 1 for an invalid byte
  bool valid = false;
};

// The character that starts at `pos` (pos < text.size()).
Utf8Char DecodeUtf8At(std::string_view text, std::size_t pos);

bool IsValidUtf8(std::string_view bytes);

// "U+4E2D" for messages.
std::string CodePointName(char32_t cp);

}  // namespace zid
