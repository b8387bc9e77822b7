// Spreadsheet habits in the department grid: Ctrl+Z undoes the last cell edits (each with
// the cells derived from it), Ctrl+V pastes a block copied from a spreadsheet, every cell
// taken as if typed and left. The history lasts while one goods' lines are shown and
// nothing saved; adding or removing a line starts it over.

#include <algorithm>

#include "platform/errors.h"
#include "platform/keys.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/rules/paste_block.h"
#include "tenorprice/tenor_price.h"

namespace zid {

rules::Lines TFrmTenorPrice::DeptLines() const {
  rules::Lines lines;
  for (int r = dept::kFirstLine; r <= acg_bm->LastBodyRow(); ++r)
    lines.push_back(acg_bm->RowCells(r));
  return lines;
}

void TFrmTenorPrice::ResetPriceHistory() {
  state_.priceHistory.Reset(DeptLines());
}

void TFrmTenorPrice::RecordPriceEdit() {
  state_.priceHistory.Record(DeptLines());
}

// An edit not yet done (the open editor's text) goes first, then the steps done, newest
// first. Restored texts were values that stood, so they are not checked again.
void TFrmTenorPrice::UndoPriceEdit() {
  StringGrid& g = *acg_bm;
  g.HideEditor();
  const rules::EditStep step = state_.priceHistory.Undo(DeptLines());
  if (step.empty()) return;
  for (const rules::CellChange& c : step) {
    g.SetCell(static_cast<int>(c.col), dept::kFirstLine + static_cast<int>(c.line), c.before);
  }
  state_.modified = true;
  ShowOriginalPriceRow(g.Row(), 0);
}

std::string TFrmTenorPrice::PastePriceCell(int row, int col, const std::string& text) {
  StringGrid& g = *acg_bm;
  if (!g.CanEdit(col, row)) return "此列不能修改";
  const auto& items = g.Column(col).comboItems;
  if (g.Column(col).editor == EditorKind::ComboList) {
    if (std::find(items.begin(), items.end(), text) == items.end())
      return "“" + text + "”不是可选的值";
  } else {
    for (char32_t ch : Utf8Chars(text)) {
      if (!rules::PriceKeyAccepted(col, ch)) {
        std::string one;
        AppendUtf8(one, ch);
        return "此列不能输入“" + one + "”";
      }
    }
  }
  std::string before = g.Cell(col, row);
  g.SetCell(col, row, text);
  const rules::CellVerdict verdict = TakePriceCell(row, col);
  if (verdict.kind == rules::CellVerdict::Kind::Taken) return {};
  g.SetCell(col, row, std::move(before));
  return verdict.text;
}

// The block goes from the current cell to the right over the columns on view and down
// over the department lines; a cell refused stops the paste there, and what was pasted
// before it stays, as one step for Ctrl+Z.
void TFrmTenorPrice::PastePriceBlock() {
  StringGrid& g = *acg_bm;
  const auto block = rules::ParseCellBlock(Ui().ClipboardText());
  if (block.empty() || g.Row() < dept::kFirstLine) return;
  g.HideEditor();
  ValidatePriceCell(g.Row(), g.Col());
  RecordPriceEdit();
  std::vector<int> cols;
  for (int c = g.Col(); c < g.ColCount(); ++c) {
    if (g.Column(c).visible) cols.push_back(c);
  }
  const int top = g.Row();
  std::string stop;
  for (size_t i = 0; i < block.size() && stop.empty(); ++i) {
    const int row = top + static_cast<int>(i);
    if (row > g.LastBodyRow() || g.Cell(dept::kCode, row).empty()) break;
    for (size_t j = 0; j < block[i].size() && stop.empty(); ++j) {
      const int col = j < cols.size() ? cols[j] : -1;
      const std::string refusal =
          col < 0 ? std::string("右边已没有可粘贴的列") : PastePriceCell(row, col, block[i][j]);
      if (refusal.empty()) continue;
      const std::string header = col < 0 ? std::string() : "“" + g.Column(col).header + "”";
      stop = "粘贴停在第" + std::to_string(row - 1) + "行" + header + "：" + refusal;
    }
  }
  state_.modified = true;
  RecordPriceEdit();
  ShowOriginalPriceRow(g.Row(), 0);
  if (!stop.empty()) Inform(stop);
}

}  // namespace zid
