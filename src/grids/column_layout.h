#pragma once
// Column layouts of the grids in the settings file: one section per grid, one key per
// column, the value "1" or "0" (visible) + "," + the width in pixels.
//
// String grids key a column by its plain header text, and by header + "|" + the second
// header row's text when the grid has two header rows that differ there. Data grids key
// a column by its field name.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data_grid.h"
#include "platform/string_grid.h"

namespace zid {

using LayoutEntries = std::vector<std::pair<std::string, std::string>>;

// The header without its markup: every "><" removed, then the text between the first ">"
// and the next "<" (a header without ">" is taken whole).
std::string PlainHeaderText(std::string_view header);
std::string LayoutKey(const StringGrid& grid, int col);

// Key/value pairs of a grid's layout, in column order.
LayoutEntries LayoutOf(const StringGrid& grid);
LayoutEntries LayoutOf(const DataGrid& grid);
// Applies one stored value ("1,120"; missing keys read "1,0"). A string-grid column that is
// hidden stays hidden; a data-grid column with tag 1 is always hidden. A width that is not
// an integer, or 0, is ignored.
void ApplyLayoutValue(StringGrid& grid, int col, std::string_view value);
void ApplyLayoutValue(DataGrid& grid, int col, std::string_view value);

// Reads and writes a grid's layout in `fileName` (the settings file "Quorvelpos.ini"),
// `section`, in `folder` ("" or "\": the settings folder).
void LoadLayout(StringGrid& grid, std::string_view fileName, std::string_view section,
                std::string_view folder = {});
void SaveLayout(const StringGrid& grid, std::string_view fileName, std::string_view section,
                std::string_view folder = {});
void LoadLayout(DataGrid& grid, std::string_view fileName, std::string_view section,
                std::string_view folder = {});
void SaveLayout(const DataGrid& grid, std::string_view fileName, std::string_view section,
                std::string_view folder = {});

}  // namespace zid
