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
rules::CellVerdict TFrmTenorPrice::TakePriceCell(int row, int col) {
  StringGrid& g = *acg_bm;
  if (state_.batchFilling || row < dept::kFirstLine || row > g.LastBodyRow()) return {};
  std::vector<std::string> line = g.RowCells(row);
  rules::CellVerdict verdict = rules::ValidatePriceValue(line, col, GoodsTaxRate(0));
  if (verdict.kind == rules::CellVerdict::Kind::NotANumber) {
    verdict.text = "“" + g.Column(col).header + "”中的“" + g.Cell(col, row) + "”不是有效的数值！";
  }
  if (verdict.kind != rules::CellVerdict::Kind::Taken) return verdict;
  const bool time = col == dept::kStartTime || col == dept::kEndTime;
  if (time && !line[dept::kCode].empty() && !g.Cell(col, row).empty()) {
    for (int r = dept::kFirstLine; r <= g.LastBodyRow() && !g.Cell(dept::kCode, r).empty(); ++r) {
      if (r != row && rules::StartTimeClash(line, g.RowCells(r))) {
        return {rules::CellVerdict::Kind::Refused, "该起始时间已存在，不能重复输入！"};
      }
    }
  }
  for (int c = 0; c < g.ColCount(); ++c) g.SetCell(c, row, std::move(line[static_cast<size_t>(c)]));
  return {};
}

void TFrmTenorPrice::ValidatePriceCell(int row, int col) {
  const rules::CellVerdict verdict = TakePriceCell(row, col);
  switch (verdict.kind) {
    case rules::CellVerdict::Kind::Taken: return;
    case rules::CellVerdict::Kind::NotANumber:
    case rules::CellVerdict::Kind::Error: throw Error(verdict.text);
    case rules::CellVerdict::Kind::Refused: Inform(verdict.text); throw Abort();
  }
}

void TFrmTenorPrice::acg_bmKeyPress(char32_t& key) {
  state_.modified = true;
  if (!rules::PriceKeyAccepted(acg_bm->Col(), key)) RefuseKey(*acg_bm, key);
}

// A character the cell would have taken beeps as it is dropped, so "11.8" typed into a
// digits-only cell does not turn into "118" unnoticed.
void TFrmTenorPrice::RefuseKey(const StringGrid& grid, char32_t& key) {
  const bool typed = key >= 32;
  key = 0;
  if (typed && grid.CanEdit(grid.Col(), grid.Row())) Ui().Beep();
}

void TFrmTenorPrice::acg_bmKeyDown(KeyCode& key, ShiftState shift) {
  state_.modified = true;
  const int col = acg_bm->Col();
  if (!(shift & ssCtrl)) return;
  if (key == VkOf('C') && col >= dept::kFirstEditable && col <= dept::kLastEditable) {
    key = 0;
    FillPriceDown();
  } else if (key == VkOf('Z')) {
    key = 0;
    UndoPriceEdit();
  } else if (key == VkOf('V')) {
    key = 0;
    PastePriceBlock();
  }
}

// The current cell's text into the same cell of this line and every line below it; a
// refused value stops the fill at its line. What was filled is one step for Ctrl+Z.
void TFrmTenorPrice::FillPriceDown() {
  StringGrid& g = *acg_bm;
  const int col = g.Col();
  const std::string text = g.Cell(col, g.Row());
  try {
    for (int r = g.Row(); r <= g.LastBodyRow() && !g.Cell(dept::kCode, r).empty(); ++r) {
      g.SetCell(col, r, text);
      ValidatePriceCell(r, col);
    }
  } catch (...) {
    RecordPriceEdit();
    throw;
  }
  RecordPriceEdit();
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
