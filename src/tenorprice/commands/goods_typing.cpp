// Typing in the goods grid: a code, goods number or name taken through the type-ahead
// lookup on Enter, a code taken when its cell is left, and the characters the code cell
// accepts.

#include "lookup/dream_class.h"
#include "lookup/lookup_goods.h"
#include "platform/ui_services.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/tenor_price.h"

namespace zid {

// Enter in the code, number or name cell of a line not yet filled looks the goods up and
// enters it, then moves on to the next cell.
void TFrmTenorPrice::acg_spKeyDown(KeyCode& key, ShiftState /*shift*/) {
  state_.modified = true;
  const int row = acg_sp->Row(), col = acg_sp->Col();
  if (key != VK_RETURN || !btnDream->Down() || col < sp::kCode || col > sp::kName) return;
  key = 0;
  if (!acg_sp->Cell(sp::kCode, row).empty() && !acg_sp->Cell(sp::kName, row).empty()) return;
  LookupGoodsAt(row, col);
  EnterGoods(row, acg_sp->Cell(sp::kCode, row));
  acg_sp->SetCol(acg_sp->Col() + 1);
}

// The list opens below the cell, in the coordinates of the window's main panel, and the
// window waits until it is closed; a chosen goods puts its code into the row.
void TFrmTenorPrice::LookupGoodsAt(int row, int col) {
  acg_sp->HideEditor();
  int left = acg_sp->Left() + acg_sp->Column(sp::kLineNo).width, top = acg_sp->Top();
  for (const Control* p = acg_sp->Parent(); p && p != PanelMain; p = p->Parent()) {
    left += p->Left();
    top += p->Top();
  }
  top += (row + 1) * acg_sp->DefaultRowHeight();
  const int kind = col == sp::kCode     ? kGoodsByCode
                   : col == sp::kNumber ? kGoodsByNumber
                                        : kGoodsByName;
  GoodsLookupResult result;
  dream_->LookupGoods(kind, *PanelMain, left, top, clWhite, result, acg_sp->Cell(col, row), acg_sp,
                      acg_sp);
  WaitWhile([this] { return LookupListOpen(); });
  if (!result.f_spbm.empty()) acg_sp->SetCell(sp::kCode, row, result.f_spbm);
}

// Only digits, Backspace and Enter go into the code cell.
void TFrmTenorPrice::acg_spKeyPress(char32_t& key) {
  state_.modified = true;
  const bool digit = key >= U'0' && key <= U'9';
  if (acg_sp->Col() == sp::kCode && !digit && key != 8 && key != U'\r') RefuseKey(*acg_sp, key);
}

// Leaving the code, number or name cell of a row without a line number enters the code
// typed: a goods number or a name alone enters nothing. A move to another row has switched
// the details before the goods came in, showing it; the details of the row the move goes to
// are shown again.
void TFrmTenorPrice::acg_spCellChanging(int oldRow, int oldCol, int newRow, int /*newCol*/,
                                        bool& /*allow*/) {
  if (state_.batchFilling || LookupListOpen()) return;
  if (oldCol < sp::kCode || oldCol > sp::kName) return;
  if (acg_sp->Cell(oldCol, oldRow).empty() || !acg_sp->Cell(sp::kLineNo, oldRow).empty()) return;
  EnterGoods(oldRow, acg_sp->Cell(sp::kCode, oldRow));
  if (newRow != oldRow && !acg_sp->Cell(sp::kLineNo, oldRow).empty()) SwitchDetails(newRow);
}

}  // namespace zid
