#pragma once
// Widths of in-memory UTF-8 texts as the stored files and the server count them: one byte
// for ASCII, two for any other character (what GBK takes for the texts we store).

#include <cstddef>
#include <string_view>

namespace zid {

std::size_t GbkWidth(std::string_view utf8);

// The longest prefix of `utf8` that is at most `maxWidth` wide and ends on a character
// boundary.
std::string_view CutToGbkWidth(std::string_view utf8, std::size_t maxWidth);

}  // namespace zid
