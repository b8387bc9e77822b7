/*
 * Decodes UTF-8 strictly, one character at a time. DecodeUtf8At reads one sequence, and
 * IsValidUtf8 walks a whole text with it, advancing by each decoded length.
 */
#include "platform/utf8.h"

#include <cstdio>

namespace zid {

Utf8Char DecodeUtf8At(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t len;
  char32_t cp;
  char32_t min;
  // Lead bytes 0xC0 and 0xC1 fall to the invalid branch. Worked example for a three-byte sequence:
  // E4 B8 AD gives 0x4, then 0x138, then U+4E2D.
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2, cp = lead & 0x1Fu, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3, cp = lead & 0x0Fu, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4, cp = lead & 0x07u, min = 0x10000;
  } else {
    // The default Utf8Char is invalid with length 1, so a walker that steps by its length skips
    // exactly one byte.
    return {};
  }
  if (pos + len > text.size()) return {};
  for (std::size_t i = 1; i < len; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0u) != 0x80u) return {};
    cp = (cp << 6) | (b & 0x3Fu);
  }
  // The min check rejects overlong forms. For example, E0 80 80 decodes to 0, which is below that
  // length's minimum of 0x800.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, len, true};
}

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    const Utf8Char c = DecodeUtf8At(bytes, pos);
    if (!c.valid) return false;
    pos += c.length;
  }
  return true;
}

std::string CodePointName(char32_t cp) {
  char buf[16];
  // The name has at least four hex digits and no padding beyond them, e.g. U+0041 or U+10FFFF.
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

}  // namespace zid
