// Price cells of the department grid: the cells derived from a line's prices, the footer
// with the previous prices, and the check before a goods line is left.

#include "common/number_helpers.h"
#include "platform/number_text.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/tenor_price.h"

namespace zid {
namespace {

std::string Blank2(double v) {
  return BlankIfZero(Format2(v));
}
std::string Blank4(double v) {
  return BlankIfZero(Format4(v));
}

// A short "0.00%" text other than zero: formatting it again gives the same text, so the
// rows shown before need no new formatting when the user only moves between lines.
bool IsFormattedRate(std::string_view text) {
  // Accepts 5 to 12 characters ending in '%' with two decimals. Example: "13.00%" has its dot at
  // index 2 and non-zero digits, so it passes; "0.00%" fails the non-zero test, so a zero rate is
  // reformatted and then blanked.
  if (text.size() < 5 || text.size() > 12 || text.back() != '%') return false;
  const size_t dot = text.size() - 4;
  if (text[dot] != '.') return false;
  bool nonZero = false;
  for (size_t i = 0; i < text.size() - 1; ++i) {
    const char c = text[i];
    if (i == dot) continue;
    // A minus sign is allowed only as the first character and only with a digit between it and the
    // dot, as in "-5.00%".
    if (c == '-' && i == 0 && dot > 1) continue;
    if (c < '0' || c > '9') return false;
    nonZero = nonZero || c != '0';
  }
  // No leading zero before other digits ("013.00%" is written "13.00%").
  const size_t first = text[0] == '-' ? 1 : 0;
  if (text[first] == '0' && first + 1 < dot) return false;
  return nonZero;
}

}  // namespace

// Returns a goods row's tax-in rate as a fraction, with row 0 meaning the current row; text 13
// gives 0.13.
double TFrmTenorPrice::GoodsTaxRate(int goodsRow) const {
  const int row = goodsRow == 0 ? acg_sp->Row() : goodsRow;
  return TextToNumber(acg_sp->Cell(sp::kTaxIn, row)) / 100;
}

int TFrmTenorPrice::EntryRow() const {
  // Returns the first goods row without a code, or RowCount when every row has one.
  int row = 1;
  while (row < acg_sp->RowCount() && !acg_sp->Cell(sp::kCode, row).empty()) ++row;
  return row;
}

void TFrmTenorPrice::FormatGoodsTaxRates() {
  // Goes over goods rows until the first one without a code; empty rates and rates already
  // formatted are left alone.
  for (int r = 1; r < acg_sp->RowCount() && !acg_sp->Cell(sp::kCode, r).empty(); ++r) {
    for (int col : {sp::kTaxIn, sp::kTaxOut}) {
      const std::string& text = acg_sp->Cell(col, r);
      if (text.empty() || IsFormattedRate(text)) continue;
      acg_sp->SetCell(col, r, BlankIfZero(FormatPercent2(TextToNumber(text))));
    }
  }
}

// Recomputes a department line's derived cells from its texts, with t as the tax rate. Example
// with t 0.13 and last cost 10: the cost with tax is 11.3000, and the cost without tax is 10.0000,
// read back from that text.
void TFrmTenorPrice::DeriveLineCells(int row, double t) {
  StringGrid& g = *acg_bm;
  const auto text = [&](int col) -> const std::string& { return g.Cell(col, row); };
  const auto num = [&](int col) { return TextToNumber(g.Cell(col, row)); };
  const auto set = [&](int col, std::string v) { g.SetCell(col, row, std::move(v)); };

  set(dept::kCostTax, Blank4(num(dept::kLastCost) * (1 + t)));
  set(dept::kCostNoTax, Blank4(num(dept::kCostTax) / (1 + t)));
  set(dept::kSalePrice, Blank2(num(dept::kSalePrice)));
  set(dept::kSaleMarginNoTax, PercentOver(text(dept::kSalePrice), text(dept::kCostNoTax)));
  set(dept::kSaleMarginTax, PercentOver(text(dept::kSalePrice), text(dept::kCostTax)));
  set(dept::kMemberPrice, Blank2(num(dept::kMemberPrice)));
  set(dept::kMemberMarginNoTax, PercentOver(text(dept::kMemberPrice), text(dept::kCostNoTax)));
  set(dept::kMemberMarginTax, PercentOver(text(dept::kMemberPrice), text(dept::kCostTax)));
  set(dept::kLowestPrice, Blank2(num(dept::kLowestPrice)));

  // In discount mode the limited price is a percentage of the sale price, so 80 with a sale price
  // of 20.00 gives 16.00 for the margins; otherwise the limited price is used as it is.
  const bool discount = text(dept::kPriceMode) == "折扣率";
  const double limited = num(dept::kLimitedPrice);
  set(dept::kLimitedPrice, BlankIfZero(discount ? FormatPercent2(limited) : Format2(limited)));
  const std::string p =
      discount ? Format2(limited * num(dept::kSalePrice) / 100) : Format2(limited);

  set(dept::kSupplyTax, Blank4(num(dept::kSupply) * (1 + t)));
  set(dept::kSupplyNoTax, Blank4(num(dept::kSupplyTax) / (1 + t)));
  // The margins use the supply price when one is set, and the cost otherwise.
  const std::string& taxCost =
      text(dept::kSupplyTax).empty() ? text(dept::kCostTax) : text(dept::kSupplyTax);
  const std::string& noTaxCost =
      text(dept::kSupplyNoTax).empty() ? text(dept::kCostNoTax) : text(dept::kSupplyNoTax);
  set(dept::kMarginTax, PercentOver(p, taxCost));
  set(dept::kMarginNoTax, PercentOver(p, noTaxCost));

  // Rise or fall against the previous limited price, rounded as it is shown.
  const double v = num(dept::kLimitedPrice);
  // The old price is rounded to two decimals first, so the comparison matches the shown text.
  const double o = TextToNumber(Format2(num(dept::kOldLimitedPrice)));
  set(dept::kSign, v > o ? "↑" : v == o ? "─" : "↓");
}

// Fills the last grid row with the old prices of department line `row`, or clears them when `row`
// is not a filled line. goodsRow picks the tax rate, with 0 meaning the current goods row.
void TFrmTenorPrice::ShowOriginalPriceRow(int row, int goodsRow) {
  StringGrid& g = *acg_bm;
  const int footer = g.RowCount() - 1;
  g.SetCell(dept::kCode, footer, "原价格:");
  const bool line =
      row >= dept::kFirstLine && row <= g.LastBodyRow() && !g.Cell(dept::kCode, row).empty();
  if (!line) {
    for (int col : {dept::kLimitedPrice, dept::kSupplyNoTax, dept::kSupplyTax}) {
      g.SetCell(col, footer, "");
    }
    return;
  }
  const double t = GoodsTaxRate(goodsRow);
  g.SetCell(dept::kLimitedPrice, footer, Blank2(TextToNumber(g.Cell(dept::kOldLimitedPrice, row))));
  g.SetCell(dept::kSupplyTax, footer,
            Blank4(TextToNumber(g.Cell(dept::kOldSupply, row)) * (1 + t)));
  // The value without tax is derived from the with-tax text just written.
  g.SetCell(dept::kSupplyNoTax, footer,
            Blank4(TextToNumber(g.Cell(dept::kSupplyTax, footer)) / (1 + t)));
}

// The editing rules of the price cells are applied here once price editing is built; until
// then every value is taken as typed.
void TFrmTenorPrice::ValidatePriceCell(int /*row*/, int /*col*/) {}

// On leaving a cell it runs ValidatePriceCell and refreshes the footer when the cell moves. On a
// row change it warns if the old line's start date is after its end date. The move is never
// blocked.
void TFrmTenorPrice::acg_bmCellChanging(int oldRow, int oldCol, int newRow, int newCol,
                                        bool& allow) {
  ValidatePriceCell(oldRow, oldCol);
  if (newRow != oldRow || newCol != oldCol) ShowOriginalPriceRow(newRow, 0);
  if (newRow == oldRow) return;
  const StringGrid& g = *acg_bm;
  if (oldRow < dept::kFirstLine || g.Cell(dept::kCode, oldRow).empty()) return;
  // The dates are compared as text, character by character.
  if (g.Cell(dept::kStartDate, oldRow) > g.Cell(dept::kEndDate, oldRow)) {
    // The message numbers the line as row minus one, which matches the line number column.
    Warn("第" + std::to_string(oldRow - 1) + "行:" + g.Cell(dept::kCode, oldRow) + " " +
         g.Cell(dept::kName, oldRow) + "\r\n" + "起始日期大于结束日期！");
  }
  (void)allow;
}

// Returns false, after telling the user, when a department line lacks a start or end time, or when
// a category row (leaf "0") has a line not in 折扣率 mode. A row without a code always passes.
bool TFrmTenorPrice::CheckGoodsLine(int goodsRow) {
  if (acg_sp->Cell(sp::kCode, goodsRow).empty()) return true;
  const bool category = acg_sp->Cell(sp::kLeaf, goodsRow) == "0";
  for (int r = dept::kFirstLine;
       r <= acg_bm->LastBodyRow() && !acg_bm->Cell(dept::kCode, r).empty(); ++r) {
    if (acg_bm->Cell(dept::kStartTime, r).empty() || acg_bm->Cell(dept::kEndTime, r).empty()) {
      Inform("起始时间和结束时间都不能为空或不填！");
      return false;
    }
    if (category && acg_bm->Cell(dept::kPriceMode, r) != "折扣率") {
      Inform("对商品大类定价，价格方式只能是折扣率方式！");
      return false;
    }
  }
  bool allow = true;
  // Runs the row-change check as if leaving the current department row downward, so the date
  // warning is shown, then keeps the memo text as this row's note.
  acg_bmCellChanging(acg_bm->Row(), acg_bm->Col(), acg_bm->Row() + 1, acg_bm->Col(), allow);
  state_.lineNotes.Set(goodsRow, memospbz->Text());
  return true;
}

}  // namespace zid
