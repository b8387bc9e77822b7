// Price cells of the department grid: the cells derived from a line's prices, the footer
// with the previous prices, and the check before a goods line is left. The arithmetic and
// the checks themselves are rules/.

#include "tenorprice/grid_columns.h"
#include "tenorprice/rules/line_check.h"
#include "tenorprice/rules/price_cells.h"
#include "tenorprice/tenor_price.h"

namespace zid {

double TFrmTenorPrice::GoodsTaxRate(int goodsRow) const {
  const int row = goodsRow == 0 ? acg_sp->Row() : goodsRow;
  return rules::TaxRate(acg_sp->Cell(sp::kTaxIn, row));
}

int TFrmTenorPrice::EntryRow() const {
  int row = 1;
  while (row < acg_sp->RowCount() && !acg_sp->Cell(sp::kCode, row).empty()) ++row;
  return row;
}

void TFrmTenorPrice::FormatGoodsTaxRates(int row) {
  for (int col : {sp::kTaxIn, sp::kTaxOut}) {
    const std::string& text = acg_sp->Cell(col, row);
    if (!rules::IsShownTaxRate(text)) acg_sp->SetCell(col, row, rules::TaxRateCell(text));
  }
}

// The goods lines up to the first row without a goods code show their tax rates as
// percentages. Only rows filled since the last time can read otherwise; a filled row below
// an empty one waits until the rows above it are filled.
void TFrmTenorPrice::FormatGoodsTaxRates() {
  const int end = EntryRow();
  const auto filled = [this](int r) {
    return r < acg_sp->RowCount() && !acg_sp->Cell(sp::kCode, r).empty();
  };
  std::vector<int> waiting;
  if (state_.allTaxRatesRaw) {
    for (int r = 1; r < end; ++r) FormatGoodsTaxRates(r);
    for (int r = end + 1; r < acg_sp->RowCount(); ++r)
      if (filled(r)) waiting.push_back(r);
  } else {
    for (int r : state_.rawTaxRateRows) {
      if (r < end) FormatGoodsTaxRates(r);
      if (r > end && filled(r)) waiting.push_back(r);
    }
  }
  state_.allTaxRatesRaw = false;
  state_.rawTaxRateRows = std::move(waiting);
}

// Rows inserted or removed among the goods lines move the rows still to be formatted.
void TFrmTenorPrice::GoodsRowsMoved() {
  if (!state_.rawTaxRateRows.empty()) state_.allTaxRatesRaw = true;
}

void TFrmTenorPrice::ShowOriginalPriceRow(int row, int goodsRow) {
  StringGrid& g = *acg_bm;
  const int footer = g.RowCount() - 1;
  g.SetCell(dept::kCode, footer, "原价格:");
  const bool line =
      row >= dept::kFirstLine && row <= g.LastBodyRow() && !g.Cell(dept::kCode, row).empty();
  const rules::OriginalPrices prices =
      line ? rules::OriginalPricesOf(g.RowCells(row), GoodsTaxRate(goodsRow))
           : rules::OriginalPrices{};
  g.SetCell(dept::kLimitedPrice, footer, prices.limited);
  g.SetCell(dept::kSupplyTax, footer, prices.supplyTax);
  g.SetCell(dept::kSupplyNoTax, footer, prices.supplyNoTax);
}

// A line's price cells take typing on an editable bill only.
void TFrmTenorPrice::acg_bmCanEditCell(int row, int col, bool& canEdit) const {
  canEdit = !state_.executed && !acg_bm->Cell(dept::kCode, row).empty() &&
            col >= dept::kFirstEditable && col <= dept::kLastEditable;
}

void TFrmTenorPrice::acg_bmCellChanging(int oldRow, int oldCol, int newRow, int newCol,
                                        bool& allow) {
  ValidatePriceCell(oldRow, oldCol);
  RecordPriceEdit();  // the cell and what follows from it: one step for Ctrl+Z
  if (newRow != oldRow || newCol != oldCol) ShowOriginalPriceRow(newRow, 0);
  if (newRow == oldRow) return;
  const StringGrid& g = *acg_bm;
  if (oldRow < dept::kFirstLine || g.Cell(dept::kCode, oldRow).empty()) return;
  if (const std::string warning = rules::DateOrderWarning(g.RowCells(oldRow), oldRow - 1);
      !warning.empty()) {
    Warn(warning);
  }
  (void)allow;
}

bool TFrmTenorPrice::CheckGoodsLine(int goodsRow) {
  if (acg_sp->Cell(sp::kCode, goodsRow).empty()) return true;
  const bool category = acg_sp->Cell(sp::kLeaf, goodsRow) == "0";
  for (int r = dept::kFirstLine;
       r <= acg_bm->LastBodyRow() && !acg_bm->Cell(dept::kCode, r).empty(); ++r) {
    if (const std::string refusal = rules::LineRefusal(acg_bm->RowCells(r), category);
        !refusal.empty()) {
      Inform(refusal);
      return false;
    }
  }
  bool allow = true;
  acg_bmCellChanging(acg_bm->Row(), acg_bm->Col(), acg_bm->Row() + 1, acg_bm->Col(), allow);
  KeepLineNote();
  return true;
}

}  // namespace zid
