// Inserting and deleting goods lines of the goods grid.

#include <algorithm>

#include "tenorprice/grid_columns.h"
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
  lineNotes.InsertAt(row);
  NumberGoodsLines(*acg_sp, row);  // the inserted line gets a number too
  memospbz->SetText(lineNotes.Get(row));
  ShowGoodsDetail("", row);
  modified = true;
}

void TFrmTenorPrice::DeleteGoodsLine() {
  const int row = acg_sp->Row();
  const std::string code = acg_sp->Cell(sp::kCode, row);
  if (row < 1 || code.empty()) return;
  if (!Ask("你确实要删除当前行商品定价吗？")) return;
  for (ClientDataSet* ds : {&cdslsdzb, &cdstm, &cdskb, &cdssx, &cdsgys}) DropGoodsRows(code, *ds);
  removingLine_ = true;
  acg_sp->RemoveRows(row, 1);
  acg_sp->InsertRows(acg_sp->RowCount(), 1);
  removingLine_ = false;
  lineNotes.RemoveAt(row);
  NumberGoodsLines(*acg_sp);
  memospbz->SetText(lineNotes.Get(acg_sp->Row()));
  ShowGoodsDetail(acg_sp->Cell(sp::kCode, acg_sp->Row()), 0);
  HighlightGoodsRow();
  modified = true;
}

}  // namespace zid
