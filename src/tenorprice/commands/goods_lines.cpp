// Goods lines of the goods grid: which row takes typing, inserting and deleting a line.

#include <algorithm>

#include "tenorprice/grid_columns.h"
#include "tenorprice/rows/goods_records.h"
#include "tenorprice/tenor_price.h"

namespace zid {
namespace {

// The row of the last goods line: the last row with a goods code or a line number (an
// inserted line has its number before its goods); 0 when there is none.
int LastGoodsLine(const StringGrid& grid) {
  for (int r = grid.RowCount() - 1; r >= 1; --r) {
    if (!grid.Cell(sp::kCode, r).empty() || !grid.Cell(sp::kLineNo, r).empty()) return r;
  }
  return 0;
}

// Line numbers 1, 2, ... of every goods line (and of rows up to `atLeast`): an empty line
// in between does not stop the count.
void NumberGoodsLines(StringGrid& grid, int atLeast = 0) {
  const int last = std::max(LastGoodsLine(grid), atLeast);
  for (int r = 1; r <= last && r < grid.RowCount(); ++r) {
    grid.SetCell(sp::kLineNo, r, std::to_string(r));
  }
}

}  // namespace

// Only the entry row (or an inserted one) takes typing, and only on an editable bill; the
// header row counts as a filled upper neighbour.
void TFrmTenorPrice::acg_spCanEditCell(int row, int /*col*/, bool& canEdit) const {
  const StringGrid& g = *acg_sp;
  const bool filled = !g.Cell(sp::kCode, row).empty() && !g.Cell(sp::kName, row).empty();
  canEdit = !state_.executed && !g.Cell(sp::kCode, row - 1).empty() && !filled;
}

void TFrmTenorPrice::InsertGoodsLine() {
  const int row = acg_sp->Row();
  if (row < 1 || !CheckGoodsLine(row)) return;
  // The details on screen belong to the line that moves down: keep them before the empty
  // line takes its place, and show the empty line's (none).
  StoreDeptLines();
  StoreBarcodes();
  StoreBundles();
  StoreSuppliers();
  acg_sp->InsertRows(row, 1);
  GoodsRowsMoved();
  acg_sp->SetCurrent(acg_sp->Col(), row, false);  // the new empty line is current
  state_.lineNotes.InsertAt(row);
  NumberGoodsLines(*acg_sp, row);  // the inserted line gets a number too
  ShowLineNote(row);
  ShowGoodsDetail("", row);
  HighlightGoodsRow();
  state_.modified = true;
}

void TFrmTenorPrice::DeleteGoodsLine() {
  const int row = acg_sp->Row();
  const std::string code = acg_sp->Cell(sp::kCode, row);
  if (row < 1 || code.empty()) return;
  if (!AskBeforeDiscarding("你确实要删除当前行商品定价吗？")) return;
  for (ClientDataSet* ds : {&cdslsdzb, &cdstm, &cdskb, &cdssx, &cdsgys})
    rows::DropGoodsRows(code, *ds);
  {
    const ScopedFlag removing(state_.batchFilling);
    acg_sp->RemoveRows(row, 1);
    acg_sp->InsertRows(acg_sp->RowCount(), 1);
  }
  GoodsRowsMoved();
  state_.lineNotes.RemoveAt(row);
  NumberGoodsLines(*acg_sp);
  ShowLineNote(acg_sp->Row());
  ShowGoodsDetail(acg_sp->Cell(sp::kCode, acg_sp->Row()), 0);
  HighlightGoodsRow();
  state_.modified = true;
}

}  // namespace zid
