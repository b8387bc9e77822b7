/*
 * Clean walks a text one decoded UTF-8 character at a time. It copies valid characters, replaces
 * invalid ones with U+FFFD, and stops with an ellipsis after maxChars characters. The escape
 * callback may write its own form of a character instead and return true. ReplyText escapes
 * nothing; LogText escapes control and line-separator characters.
 */
#include "server/reply_text.h"

#include <cstdio>

#include "platform/utf8.h"

namespace zid::server {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kCut = "\xE2\x80\xA6";          // …

template <class Escape>
std::string Clean(std::string_view text, std::size_t maxChars, Escape escape) {
  std::string out;
  // Up to four bytes for each kept character, plus room for the cut mark.
  out.reserve(std::min(text.size(), maxChars * 4) + 8);
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size();) {
    // Checked before decoding, so a text of exactly maxChars characters ends without an ellipsis.
    if (chars == maxChars) {
      out += kCut;
      break;
    }
    const Utf8Char c = DecodeUtf8At(text, i);
    if (!c.valid)
      out += kReplacement;
    else if (!escape(c.codePoint, out))
      out.append(text.substr(i, c.length));
    i += c.length;
    ++chars;
  }
  return out;
}

}  // namespace

std::string ReplyText(std::string_view text, std::size_t maxChars) {
  return Clean(text, maxChars, [](char32_t, std::string&) { return false; });
}

std::string LogText(std::string_view text, std::size_t maxChars) {
  return Clean(text, maxChars, [](char32_t cp, std::string& out) {
    if (cp == '\n') return out += "\\n", true;
    if (cp == '\r') return out += "\\r", true;
    if (cp == '\t') return out += "\\t", true;
    if (cp == '\\') return out += "\\\\", true;
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == 0x2028 || cp == 0x2029) {
      char buf[16];
      std::snprintf(buf, sizeof buf, cp < 0x100 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(cp));
      out += buf;
      return true;
    }
    return false;
  });
}

}  // namespace zid::server
