#pragma once
// Colours and fonts of the controls. Colours are 0x00BBGGRR numbers, as the settings file
// stores them; values with the top bit set name system colours.

#include <cstdint>
#include <string>

namespace zid {

using Color = std::uint32_t;

constexpr Color Rgb(unsigned r, unsigned g, unsigned b) {
  return (b << 16) | (g << 8) | r;
}

inline constexpr Color clBlack = 0x000000;
inline constexpr Color clWhite = 0xFFFFFF;
inline constexpr Color clGreen = 0x008000;  // 32768
inline constexpr Color clOlive = 0x008080;
inline constexpr Color clSilver = 0xC0C0C0;
inline constexpr Color clRed = 0x0000FF;
inline constexpr Color clYellow = 0x00FFFF;
inline constexpr Color clInfoBk = 0xE1FFFF;  // light yellow
inline constexpr Color clBtnFace = 0x8000000F;
inline constexpr Color clWindow = 0x80000005;
inline constexpr Color clWindowText = 0x80000008;
// "No colour set": the control's own colour applies.
inline constexpr Color clDefault = 0x20000000;

// The windows' common background (RGB 251, 255, 222).
inline constexpr Color kWindowColor = 14614267;

inline constexpr unsigned fsBold = 1;
inline constexpr unsigned fsItalic = 2;
inline constexpr unsigned fsUnderline = 4;
inline constexpr unsigned fsStrikeOut = 8;

inline constexpr int kGb2312Charset = 134;

struct Font {
  std::string name = "宋体";
  int height = -12;  // negative: character height in pixels (-12 is 9 point)
  unsigned style = 0;
  int charset = kGb2312Charset;
  Color color = clWindowText;

  bool operator==(const Font&) const = default;
};

}  // namespace zid
