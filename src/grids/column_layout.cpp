#include "grids/column_layout.h"

#include "common/settings.h"
#include "platform/number_text.h"

namespace zid {
namespace {

constexpr std::string_view kMissing = "1,0";

std::string LayoutValue(bool visible, int width) {
  return std::string(visible ? "1" : "0") + "," + std::to_string(width);
}

// Splits "flag,width"; the width is 0 when it is not an integer.
std::pair<std::string, int> ParseLayoutValue(std::string_view value) {
  const size_t comma = value.find(',');
  std::string flag(value.substr(0, comma));
  std::int64_t width = 0;
  if (comma != std::string_view::npos &&
      (!TryParseInt64(value.substr(comma + 1), width) || width < 0 || width > 100000)) {
    width = 0;
  }
  return {std::move(flag), static_cast<int>(width)};
}

}  // namespace

std::string PlainHeaderText(std::string_view header) {
  std::string text(header);
  for (size_t p; (p = text.find("><")) != std::string::npos;) text.erase(p, 2);
  const size_t open = text.find('>');
  if (open == std::string::npos) return text;
  const size_t close = text.find('<', open + 1);
  return text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

std::string LayoutKey(const StringGrid& grid, int col) {
  std::string key = PlainHeaderText(grid.Column(col).header);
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
  grid.BeginUpdate();
  for (int c = 0; c < grid.ColCount(); ++c) {
    ApplyLayoutValue(grid, c, ReadIniText(fileName, section, LayoutKey(grid, c), folder, kMissing));
  }
  grid.EndUpdate();
}

void LoadLayout(DataGrid& grid, std::string_view fileName, std::string_view section,
                std::string_view folder) {
  for (int c = 0; c < grid.ColumnCount(); ++c) {
    ApplyLayoutValue(grid, c,
                     ReadIniText(fileName, section, grid.Column(c).fieldName, folder, kMissing));
  }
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
