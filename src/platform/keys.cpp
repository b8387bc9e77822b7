/*
 * Maps key codes to the characters they type, parses key names such as "Ctrl+Shift+B" into a key
 * code and shift flags, and handles UTF-8 for text typed key by key: appending a character,
 * splitting text into characters and removing the last one.
 */
#include "platform/keys.h"

#include "platform/utf8.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace zid {

char32_t KeyToChar(KeyCode key, ShiftState shift) {
  // Enter, Esc, Backspace and Tab are tested before the Ctrl and Alt check, so they type their
  // character under any modifier.
  switch (key) {
    case VK_RETURN: return U'\r';
    case VK_ESCAPE: return 27;
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    default: break;
  }
  if (shift & (ssCtrl | ssAlt)) return 0;
  if (key == VK_SPACE) return U' ';
  // Digit and letter codes are their ASCII codes and digits ignore Shift; letter codes are upper
  // case, so key 65 gives 'A' with Shift and 'a' (97) without.
  if (key >= '0' && key <= '9') return key;
  if (key >= 'A' && key <= 'Z') return (shift & ssShift) ? key : key - 'A' + 'a';
  return 0;
}

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool ParseKeyName(std::string_view text, KeyCode& key, ShiftState& shift) {
  static const std::vector<std::pair<std::string, KeyCode>> names = {
      {"enter", VK_RETURN},  {"return", VK_RETURN},  {"esc", VK_ESCAPE},   {"escape", VK_ESCAPE},
      {"tab", VK_TAB},       {"backspace", VK_BACK}, {"back", VK_BACK},    {"space", VK_SPACE},
      {"left", VK_LEFT},     {"right", VK_RIGHT},    {"up", VK_UP},        {"down", VK_DOWN},
      {"home", VK_HOME},     {"end", VK_END},        {"pageup", VK_PRIOR}, {"pagedown", VK_NEXT},
      {"insert", VK_INSERT}, {"delete", VK_DELETE},  {"del", VK_DELETE}};
  // On a false return `shift` may still hold the modifiers read so far, while `key` is written
  // only on success.
  shift = ssNone;
  std::string rest = Lower(text);
  for (;;) {
    // Searching from index 1 keeps each modifier part non-empty: "ctrl+shift+b" yields ctrl, then
    // shift, leaving "b" with shift = ssCtrl | ssShift = 5.
    const size_t plus = rest.find('+', 1);
    if (plus == std::string::npos) break;
    const std::string mod = rest.substr(0, plus);
    if (mod == "ctrl" || mod == "control") {
      shift |= ssCtrl;
    } else if (mod == "shift") {
      shift |= ssShift;
    } else if (mod == "alt") {
      shift |= ssAlt;
    } else {
      return false;
    }
    rest = rest.substr(plus + 1);
  }
  // This is tried before the F-key test, so "f" on its own is the letter F; VkOf gives "b" the
  // code 66.
  if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
    key = VkOf(rest[0]);
    return true;
  }
  // F1 to F12: at most two digits, so that no number can overflow.
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (rest.size() >= 2 && rest.size() <= 3 && rest[0] == 'f' &&
      std::all_of(rest.begin() + 1, rest.end(), digit)) {
    const int n = std::stoi(rest.substr(1));
    // Leading zeros pass, so "f07" gives VK_F7 (118), while "f0" and "f13" are refused.
    if (n < 1 || n > 12) return false;
    key = static_cast<KeyCode>(VK_F1 + n - 1);
    return true;
  }
  for (const auto& [name, code] : names) {
    if (name == rest) {
      key = code;
      return true;
    }
  }
  return false;
}

// The byte count follows the code point's range: U+4E2D becomes E4 B8 AD.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::u32string Utf8Chars(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8At(text, i);
    // A byte that does not decode comes out as its own value, so byte 0xFF becomes U+00FF.
    out += c.valid ? c.codePoint : static_cast<char32_t>(static_cast<unsigned char>(text[i]));
    i += c.length;
  }
  return out;
}

void PopUtf8(std::string& text) {
  if (text.empty()) return;
  size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  text.erase(i);
}

}  // namespace zid
