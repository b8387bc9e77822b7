#pragma once
// A block of cells copied from a spreadsheet: lines of tab-separated texts.

#include <string>
#include <string_view>
#include <vector>

namespace zid::rules {

// The rows of `text` (lines end with LF or CR LF; the last line break is no row of its own),
// each split at its tabs. Empty text gives no row.
std::vector<std::vector<std::string>> ParseCellBlock(std::string_view text);

}  // namespace zid::rules
