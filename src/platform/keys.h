#pragma once
// Virtual-key codes and shift states, as the windows' key handlers see them.

#include <cstdint>
#include <string>
#include <string_view>

namespace zid {

using KeyCode = std::uint16_t;

inline constexpr KeyCode VK_BACK = 8;
inline constexpr KeyCode VK_TAB = 9;
inline constexpr KeyCode VK_RETURN = 13;
inline constexpr KeyCode VK_SHIFT = 16;
inline constexpr KeyCode VK_CONTROL = 17;
inline constexpr KeyCode VK_MENU = 18;  // Alt
inline constexpr KeyCode VK_ESCAPE = 27;
inline constexpr KeyCode VK_SPACE = 32;
inline constexpr KeyCode VK_PRIOR = 33;  // Page Up
inline constexpr KeyCode VK_NEXT = 34;   // Page Down
inline constexpr KeyCode VK_END = 35;
inline constexpr KeyCode VK_HOME = 36;
inline constexpr KeyCode VK_LEFT = 37;
inline constexpr KeyCode VK_UP = 38;
inline constexpr KeyCode VK_RIGHT = 39;
inline constexpr KeyCode VK_DOWN = 40;
inline constexpr KeyCode VK_INSERT = 45;
inline constexpr KeyCode VK_DELETE = 46;
inline constexpr KeyCode VK_F1 = 112;
inline constexpr KeyCode VK_F2 = 113;
inline constexpr KeyCode VK_F3 = 114;
inline constexpr KeyCode VK_F4 = 115;
inline constexpr KeyCode VK_F5 = 116;
inline constexpr KeyCode VK_F6 = 117;
inline constexpr KeyCode VK_F7 = 118;
inline constexpr KeyCode VK_F8 = 119;
inline constexpr KeyCode VK_F9 = 120;
inline constexpr KeyCode VK_F10 = 121;
inline constexpr KeyCode VK_F11 = 122;
inline constexpr KeyCode VK_F12 = 123;

// Letters and digits use their upper-case ASCII codes ('A' 65 .. 'Z' 90, '0' 48 .. '9' 57).
constexpr KeyCode VkOf(char c) {
  return static_cast<KeyCode>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// Shift state: a set of these flags.
using ShiftState = unsigned;
inline constexpr ShiftState ssNone = 0;
inline constexpr ShiftState ssShift = 1;
inline constexpr ShiftState ssAlt = 2;
inline constexpr ShiftState ssCtrl = 4;

// The character a key types (delivered to KeyPress), or 0 when it types none. Ctrl and Alt
// combinations type nothing; Enter gives '\r', Esc 27, Backspace 8, Tab 9.
char32_t KeyToChar(KeyCode key, ShiftState shift);

// Reads a key written as in scenario files: "Ctrl+Shift+B", "Enter", "Esc", "F2", "Left",
// "A", "Ctrl+1". Returns false for an unknown name.
bool ParseKeyName(std::string_view text, KeyCode& key, ShiftState& shift);

// Appends the UTF-8 form of a character.
void AppendUtf8(std::string& out, char32_t c);
// Splits UTF-8 text into characters (invalid bytes come out one by one).
std::u32string Utf8Chars(std::string_view text);
// Removes the last UTF-8 character of a text (Backspace).
void PopUtf8(std::string& text);

}  // namespace zid
