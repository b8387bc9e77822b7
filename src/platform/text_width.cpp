#include "platform/text_width.h"

namespace zid {
namespace {

// Bytes of the character starting at s[i]. Malformed sequences count byte by byte, so a
// cut never lands inside a well-formed character and never reads past the end.
std::size_t CharLength(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t want = 1;
  if (lead >= 0xF0 && lead < 0xF8) {
    want = 4;
  } else if (lead >= 0xE0) {
    want = 3;
  } else if (lead >= 0xC0) {
    want = 2;
  }
  if (lead >= 0xF8) want = 1;
  std::size_t len = 1;
  while (len < want && i + len < s.size() &&
         (static_cast<unsigned char>(s[i + len]) & 0xC0) == 0x80)
    ++len;
  return len;
}

}  // namespace

std::size_t GbkWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const bool ascii = static_cast<unsigned char>(utf8[i]) < 0x80;
    i += ascii ? 1 : CharLength(utf8, i);
    width += ascii ? 1 : 2;
  }
  return width;
}

std::string_view CutToGbkWidth(std::string_view utf8, std::size_t maxWidth) {
  // No character is wider than its UTF-8 bytes, so short texts need no walk.
  if (utf8.size() <= maxWidth) return utf8;
  std::size_t width = 0, i = 0;
  while (i < utf8.size()) {
    const bool ascii = static_cast<unsigned char>(utf8[i]) < 0x80;
    const std::size_t w = ascii ? 1 : 2;
    if (width + w > maxWidth) break;
    width += w;
    i += ascii ? 1 : CharLength(utf8, i);
  }
  return utf8.substr(0, i);
}

}  // namespace zid
