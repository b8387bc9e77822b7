#pragma once
// TAdvColumnGrid: the string grid as the module's windows use it: the user never stops on a
// hidden column with Left or Right, the column chooser, and the column layout kept in the
// settings file.

#include <string>
#include <string_view>

#include "platform/string_grid.h"

namespace zid {

class TAdvColumnGrid : public StringGrid {
 public:
  using StringGrid::StringGrid;

  // Opens the column chooser (TFrmChooseFields) for this grid, modally. True when the
  // user confirmed.
  bool ChooseColumns();
  void LoadColumnLayout(std::string_view fileName, std::string_view section,
                        std::string_view folder = {});
  void SaveColumnLayout(std::string_view fileName, std::string_view section,
                        std::string_view folder = {}) const;
  // Merges equal neighbouring header cells: first runs of equal text along each header
  // row, then runs of equal text down each column among the cells not merged across.
  // Empty cells are never merged.
  void MergeEqualHeaders();

 protected:
  // After Left or Right landed on a hidden column, goes on the same way; at the first
  // scrollable column (Left) or the last column (Right) it turns back. When that move is
  // refused, the user is put back on the column the key started from.
  void AfterArrowKey(KeyCode key, int fromCol) override;
};

}  // namespace zid
