// Editing a department line's price cells: the value of a cell that is left, the keys the
// cells take, fill down, and the bill's date span in its two pickers. The arithmetic is
// rules/price_edits.h.

#include "tenorprice/rules/price_edits.h"
#include "platform/errors.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/rules/date_span.h"
#include "tenorprice/tenor_price.h"

namespace zid {

// The line is worked out on a copy; only a value that stands changes the grid.
void TFrmTenorPrice::ValidatePriceCell(int row, int col) {
  StringGrid& g = *acg_bm;
  if (state_.batchFilling || row < dept::kFirstLine || row > g.LastBodyRow()) return;
  std::vector<std::string> line = g.RowCells(row);
  const rules::CellVerdict verdict = rules::ValidatePriceValue(line, col, GoodsTaxRate(0));
  switch (verdict.kind) {
    case rules::CellVerdict::Kind::Taken: break;
    case rules::CellVerdict::Kind::NotANumber:
      throw Error("“" + g.Column(col).header + "”中的“" + g.Cell(col, row) + "”不是有效的数值！");
    case rules::CellVerdict::Kind::Error: throw Error(verdict.text);
    case rules::CellVerdict::Kind::Refused: Inform(verdict.text); throw Abort();
  }
  const bool time = col == dept::kStartTime || col == dept::kEndTime;
  if (time && !line[dept::kCode].empty() && !g.Cell(col, row).empty()) {
    for (int r = dept::kFirstLine; r <= g.LastBodyRow() && !g.Cell(dept::kCode, r).empty(); ++r) {
      if (r != row && rules::StartTimeClash(line, g.RowCells(r))) {
        Inform("该起始时间已存在，不能重复输入！");
        throw Abort();
      }
    }
  }
  for (int c = 0; c < g.ColCount(); ++c) g.SetCell(c, row, std::move(line[static_cast<size_t>(c)]));
}

void TFrmTenorPrice::acg_bmKeyPress(char32_t& key) {
  state_.modified = true;
  if (!rules::PriceKeyAccepted(acg_bm->Col(), key)) key = 0;
}

void TFrmTenorPrice::acg_bmKeyDown(KeyCode& key, ShiftState shift) {
  state_.modified = true;
  const int col = acg_bm->Col();
  if (key == VkOf('C') && (shift & ssCtrl) && col >= dept::kFirstEditable &&
      col <= dept::kLastEditable) {
    key = 0;
    FillPriceDown();
  }
}

// The current cell's text into the same cell of this line and every line below it; a
// refused value stops the fill at its line.
void TFrmTenorPrice::FillPriceDown() {
  StringGrid& g = *acg_bm;
  const int col = g.Col();
  const std::string text = g.Cell(col, g.Row());
  for (int r = g.Row(); r <= g.LastBodyRow() && !g.Cell(dept::kCode, r).empty(); ++r) {
    g.SetCell(col, r, text);
    ValidatePriceCell(r, col);
  }
}

void TFrmTenorPrice::dtpqsExit() {
  const std::string& today = Context().currentDate;
  const std::string refusal = rules::StartDateRefusal(dtpqs->Date(), today);
  if (refusal.empty()) return;
  Warn(refusal);
  dtpqs->SetDate(today);
}

void TFrmTenorPrice::dtpjsExit() {
  const std::string refusal = rules::EndDateRefusal(dtpqs->Date(), dtpjs->Date());
  if (refusal.empty()) return;
  Warn(refusal);
  dtpjs->SetDate(dtpqs->Date());
}

}  // namespace zid
