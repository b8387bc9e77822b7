/*
 * Implements the grid's arrow-key skipping of hidden columns and the merging of equal header
 * cells, and passes the column chooser and layout calls to TFrmChooseFields and to LoadLayout and
 * SaveLayout with the grid itself.
 */
#include "grids/column_grid.h"

#include <algorithm>
#include <vector>

#include "dialogs/choose_fields.h"
#include "grids/column_layout.h"
#include "platform/form.h"

namespace zid {

void TAdvColumnGrid::AfterArrowKey(KeyCode key, int fromCol) {
  if (key != VK_LEFT && key != VK_RIGHT) return;
  int dir = key == VK_RIGHT ? 1 : -1;
  int c = Col();
  // Two passes over the columns at most: there and back.
  for (int guard = 2 * ColCount(); !Column(c).visible && guard > 0; --guard) {
    // The turn comes before the bounds test. With one fixed column and six in all, Right landing
    // on hidden column 5 turns there and walks back through 4, 3 and on to the first visible one;
    // the test after it stops the walk only when even the turned step leaves the scrollable
    // columns.
    if (dir < 0 && c <= FixedCols()) dir = 1;
    if (dir > 0 && c >= ColCount() - 1) dir = -1;
    if (c + dir < FixedCols() || c + dir >= ColCount()) break;
    c += dir;
  }
  if (c != Col() && Column(c).visible && SetCurrent(c, Row())) return;
  // Reached when no visible column turned up or SetCurrent refused the move.
  if (!Column(Col()).visible) SetCurrent(fromCol, Row(), false);
}

void TAdvColumnGrid::MergeEqualHeaders() {
  ClearMerges();
  const int rows = std::min(FixedRows(), RowCount());
  std::vector<std::vector<bool>> across(static_cast<size_t>(rows),
                                        std::vector<bool>(static_cast<size_t>(ColCount())));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < ColCount();) {
      int e = c;
      while (e + 1 < ColCount() && !Cell(c, r).empty() && Cell(e + 1, r) == Cell(c, r)) ++e;
      if (e > c) {
        MergeCells(c, r, e - c + 1, 1);
        for (int k = c; k <= e; ++k) across[static_cast<size_t>(r)][static_cast<size_t>(k)] = true;
      }
      c = e + 1;
    }
  }
  // The vertical pass skips cells marked across. With row 0 "A","A","B" over row 1 "x","y","B",
  // columns 0 and 1 merge across and only column 2 merges down.
  const auto unmerged = [&](int c, int r) {
    return !across[static_cast<size_t>(r)][static_cast<size_t>(c)];
  };
  for (int c = 0; c < ColCount(); ++c) {
    for (int r = 0; r < rows;) {
      int e = r;
      if (unmerged(c, r) && !Cell(c, r).empty()) {
        while (e + 1 < rows && unmerged(c, e + 1) && Cell(c, e + 1) == Cell(c, r)) ++e;
      }
      if (e > r) MergeCells(c, r, 1, e - r + 1);
      r = e + 1;
    }
  }
}

bool TAdvColumnGrid::ChooseColumns() {
  TFrmChooseFields dialog(OwnerForm(), *this);
  return dialog.ShowModal() == mrOk;
}

void TAdvColumnGrid::LoadColumnLayout(std::string_view fileName, std::string_view section,
                                      std::string_view folder) {
  LoadLayout(*this, fileName, section, folder);
}

void TAdvColumnGrid::SaveColumnLayout(std::string_view fileName, std::string_view section,
                                      std::string_view folder) const {
  SaveLayout(*this, fileName, section, folder);
}

}  // namespace zid
