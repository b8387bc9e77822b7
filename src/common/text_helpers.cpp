/*
 * Small text helpers: trimming, splitting a code-and-name text at its first blank, and replacement
 * without overlap.
 */
#include "common/text_helpers.h"

namespace zid {

std::string_view TrimText(std::string_view text) {
  // Every byte up to 0x20 counts as blank, so tabs, CR and LF are trimmed too; bytes above 0x20,
  // including those of multibyte characters, are kept.
  const auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string CodeBeforeSpace(std::string_view text) {
  // Only the first blank counts: "01 a b" gives "01". With no blank, find gives npos and substr
  // takes the whole text.
  return std::string(text.substr(0, text.find(' ')));
}

std::string NameAfterSpace(std::string_view text) {
  const auto blank = text.find(' ');
  return blank == std::string_view::npos ? std::string() : std::string(text.substr(blank + 1));
}

std::string ReplaceAll(std::string_view text, std::string_view pattern,
                       std::string_view replacement) {
  if (pattern.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t from = 0;;) {
    const auto hit = text.find(pattern, from);
    // On the last pass hit is npos, so substr appends the tail before the break.
    out.append(text.substr(from, hit - from));
    if (hit == std::string_view::npos) break;
    out.append(replacement);
    // Resuming after the match prevents overlap: in "aaa" the pattern "aa" matches once at 0,
    // leaving "a".
    from = hit + pattern.size();
  }
  return out;
}

}  // namespace zid
