/*
 * Splits pasted text into rows at LF and into cells at each tab, keeping empty cells.
 */
#include "tenorprice/rules/paste_block.h"

namespace zid::rules {

std::vector<std::vector<std::string>> ParseCellBlock(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // After the final LF the remaining text is empty, so "a\tb\n" yields one row, not two.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string> cells;
    for (size_t from = 0;;) {
      const size_t tab = line.find('\t', from);
      // Adjacent tabs give an empty cell: "a\t\tb" gives three cells, and an empty line gives one
      // empty cell.
      cells.emplace_back(line.substr(from, tab == std::string_view::npos ? tab : tab - from));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

}  // namespace zid::rules
