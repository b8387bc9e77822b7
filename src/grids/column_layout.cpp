/*
 * Turns a grid's columns into the key/value lines of one settings section and back. Saving writes
 * LayoutOf in column order through WriteIniTexts. Loading builds the keys in the same column
 * order, pairs each key with a stored line through StoredValues, and applies the values one column
 * at a time. String-grid keys come from LayoutKey and data-grid keys are field names.
 */
#include "grids/column_layout.h"

#include <algorithm>

#include "common/settings.h"
#include "platform/number_text.h"

namespace zid {
namespace {

// Visible with width 0. The width is then ignored, so a column without a line keeps its current
// width.
constexpr std::string_view kMissing = "1,0";

std::string LayoutValue(bool visible, int width) {
  return std::string(visible ? "1" : "0") + "," + std::to_string(width);
}

// Splits "flag,width"; the width is 0 when it is not an integer.
std::pair<std::string, int> ParseLayoutValue(std::string_view value) {
  // Without a comma the whole value is the flag and the width stays 0. "1,abc", "1,-5" and
  // "1,200000" all give width 0, which also keeps the cast to int in range.
  const size_t comma = value.find(',');
  std::string flag(value.substr(0, comma));
  std::int64_t width = 0;
  if (comma != std::string_view::npos &&
      (!TryParseInt64(value.substr(comma + 1), width) || width < 0 || width > 100000)) {
    width = 0;
  }
  return {std::move(flag), static_cast<int>(width)};
}

// Spaces and tabs at either end are ignored and only ASCII A to Z are folded. So " Qty" equals
// "qty", while any other bytes, such as multibyte header text, must match exactly.
bool SameKey(std::string_view a, std::string_view b) {
  const auto trim = [](std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
  };
  a = trim(a);
  b = trim(b);
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// The stored value of each column, keys in column order. Columns that share a key (the
// department grid has two "无税进售差" and two "含税进售差") take the lines of that key in
// turn; a column past them takes the last one, as every column did when a file kept one
// line per key; a key without a line reads "1,0".
std::vector<std::string> StoredValues(const std::vector<std::string>& keys,
                                      const IniFile::KeyValues& lines) {
  std::vector<std::string> values;
  std::vector<bool> used(lines.size(), false);
  for (const std::string& key : keys) {
    const std::string* last = nullptr;
    const std::string* next = nullptr;
    // The scan stops at the first unused match. Once every match is used, it runs to the end, so
    // `last` is the final matching line. Keys X, X, X over lines X=1,80 and X=0,60 give "1,80",
    // "0,60", "0,60".
    for (size_t i = 0; i < lines.size() && !next; ++i) {
      if (!SameKey(lines[i].first, key)) continue;
      last = &lines[i].second;
      if (!used[i]) {
        used[i] = true;
        next = last;
      }
    }
    values.emplace_back(next ? *next : last ? *last : std::string(kMissing));
  }
  return values;
}

}  // namespace

std::string PlainHeaderText(std::string_view header) {
  std::string text(header);
  // Removing "><" joins nested tags. "<font><b>Qty</b></font>" becomes "<fontb>Qty</b/font>", so
  // the text between the first ">" and the next "<" is "Qty".
  for (size_t p; (p = text.find("><")) != std::string::npos;) text.erase(p, 2);
  const size_t open = text.find('>');
  if (open == std::string::npos) return text;
  const size_t close = text.find('<', open + 1);
  return text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

std::string LayoutKey(const StringGrid& grid, int col) {
  std::string key = PlainHeaderText(grid.Column(col).header);
  // The second row's cell is compared raw with the plain header. Header "Qty" over "Sold" gives
  // "Qty|Sold"; over "Qty" it gives "Qty".
  if (grid.FixedRows() >= 2) {
    const std::string& second = grid.Cell(col, 1);
    if (second != key) key += "|" + second;
  }
  return key;
}

LayoutEntries LayoutOf(const StringGrid& grid) {
  LayoutEntries out;
  for (int c = 0; c < grid.ColCount(); ++c) {
    out.emplace_back(LayoutKey(grid, c), LayoutValue(grid.Column(c).visible, grid.Column(c).width));
  }
  return out;
}

LayoutEntries LayoutOf(const DataGrid& grid) {
  LayoutEntries out;
  for (const auto& c : grid.Columns())
    out.emplace_back(c.fieldName, LayoutValue(c.visible, c.width));
  return out;
}

void ApplyLayoutValue(StringGrid& grid, int col, std::string_view value) {
  const auto [flag, width] = ParseLayoutValue(value);
  if (grid.Column(col).visible) grid.SetColumnVisible(col, flag == "1");
  if (width != 0) grid.SetColumnWidth(col, width);
}

void ApplyLayoutValue(DataGrid& grid, int col, std::string_view value) {
  const auto [flag, width] = ParseLayoutValue(value);
  grid.SetColumnVisible(col, grid.Column(col).tag != 1 && flag == "1");
  if (width != 0) grid.SetColumnWidth(col, width);
}

void LoadLayout(StringGrid& grid, std::string_view fileName, std::string_view section,
                std::string_view folder) {
  std::vector<std::string> keys;
  for (int c = 0; c < grid.ColCount(); ++c) keys.push_back(LayoutKey(grid, c));
  const auto values = StoredValues(keys, ReadIniSection(fileName, section, folder));
  grid.BeginUpdate();
  // StoredValues returns one value per key, so every column index is in range.
  for (int c = 0; c < grid.ColCount(); ++c)
    ApplyLayoutValue(grid, c, values[static_cast<size_t>(c)]);
  grid.EndUpdate();
}

void LoadLayout(DataGrid& grid, std::string_view fileName, std::string_view section,
                std::string_view folder) {
  std::vector<std::string> keys;
  for (const auto& c : grid.Columns()) keys.push_back(c.fieldName);
  const auto values = StoredValues(keys, ReadIniSection(fileName, section, folder));
  for (int c = 0; c < grid.ColumnCount(); ++c)
    ApplyLayoutValue(grid, c, values[static_cast<size_t>(c)]);
}

void SaveLayout(const StringGrid& grid, std::string_view fileName, std::string_view section,
                std::string_view folder) {
  WriteIniTexts(fileName, section, LayoutOf(grid), folder);
}

void SaveLayout(const DataGrid& grid, std::string_view fileName, std::string_view section,
                std::string_view folder) {
  WriteIniTexts(fileName, section, LayoutOf(grid), folder);
}

}  // namespace zid
