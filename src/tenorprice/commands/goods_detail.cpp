// Master-detail: the five detail grids show the current goods line's records, which live in
// data sets sorted by goods code; moving between goods lines writes the grids back. Which
// column shows which field is rows/bill_rows.cpp.

#include <algorithm>

#include "common/text_helpers.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/rows/bill_rows.h"
#include "tenorprice/rows/goods_records.h"
#include "tenorprice/rules/price_cells.h"
#include "tenorprice/tenor_price.h"

namespace zid {
namespace {

// The department grid's lines start below its two header rows; a line is shown up to the
// first row without a department code and stored up to the first without a line number.
constexpr rows::GridBody kDeptShown{dept::kFirstLine, dept::kCode};
constexpr rows::GridBody kDeptStored{dept::kFirstLine, dept::kLineNo};

// Refilling a grid keeps its current cell where it was.
class KeepCurrent {
 public:
  explicit KeepCurrent(StringGrid& g) : g_(g), col_(g.Col()), row_(g.Row()) {}
  ~KeepCurrent() { g_.SetCurrent(col_, std::min(row_, g_.LastBodyRow()), false); }
  KeepCurrent(const KeepCurrent&) = delete;
  KeepCurrent& operator=(const KeepCurrent&) = delete;

 private:
  StringGrid& g_;
  int col_, row_;
};

}  // namespace

// Each line comes with its derived cells (rules::DeriveLine) and each supplier with its
// prices with and without tax, at the goods line's tax rate; the goods grid shows its tax
// rates as percentages and the footer the current line's previous prices.
void TFrmTenorPrice::ShowGoodsDetail(const std::string& code, int row) {
  const double r = GoodsTaxRate(row);
  state_.detailGoods = code;
  KeepCurrent keepTm(*acg_tm), keepKb(*acg_kb), keepGys(*acg_gys), keepSx(*acg_sx);
  const int bmCol = acg_bm->Col(), bmRow = acg_bm->Row();

  acg_bm->BeginUpdate();
  // Category lines show no business state when there are several top-level categories.
  const bool categoryStates = state_.level1CategoryCount <= 1;
  rows::ShowGoodsRecords(*acg_bm, kDeptShown, cdslsdzb, rows::DeptLineColumns(), code,
                         [categoryStates, r](std::vector<std::string>& c) {
                           if (c[dept::kKind] != "1" && !categoryStates)
                             c[dept::kBusinessState].clear();
                           rules::DeriveLine(c, r);
                         });
  acg_tm->BeginUpdate();
  rows::ShowGoodsRecords(*acg_tm, {1, tm::kGoods}, cdstm, rows::BarcodeColumns(), code);
  acg_tm->EndUpdate();
  acg_kb->BeginUpdate();
  rows::ShowGoodsRecords(*acg_kb, {1, kb::kGoods}, cdskb, rows::BundleColumns(), code);
  acg_kb->EndUpdate();
  acg_gys->BeginUpdate();
  rows::ShowGoodsRecords(*acg_gys, {1, gys::kGoods}, cdsgys, rows::SupplierColumns(), code,
                         [r](std::vector<std::string>& c) { rules::DeriveSupplierPrices(c, r); });
  acg_gys->EndUpdate();
  acg_sx->BeginUpdate();
  rows::ShowGoodsRecords(*acg_sx, {1, sx::kGoods}, cdssx, rows::AttributeColumns(), code);
  acg_sx->EndUpdate();

  FormatGoodsTaxRates();
  acg_bm->SetCurrent(bmCol, std::min(bmRow, acg_bm->LastBodyRow()), false);
  ShowOriginalPriceRow(acg_bm->Row(), row);
  acg_bm->EndUpdate();
  ResetPriceHistory();  // Ctrl+Z never reaches into another goods' lines
}

std::string TFrmTenorPrice::BillNoText() const {
  return std::string(TrimText(edtdjh->Text()));
}

// The lines go back to the goods the grid shows. The server's ordering number, tax rate and
// goods number have no column, and the previous values are never edited: each line keeps
// those of the line it was (a duplicated line, its source's), so that visiting a goods line
// changes nothing of what the bill holds and a stored bill keeps its lines' history.
void TFrmTenorPrice::StoreDeptLines() {
  const std::string code = state_.detailGoods;
  if (code.empty()) return;
  static const rows::CarriedFields carried = [] {
    rows::CarriedFields c{"f_bmbm", dept::kCode, {"f_plxh", "f_sl", "f_sphh"}};
    for (const char* f : rows::PreviousLineFields()) c.fields.push_back(f);
    return c;
  }();
  rows::StoreGoodsRecords(*acg_bm, kDeptStored, cdslsdzb, rows::DeptLineColumns(), code,
                          {{"f_djh", Variant(BillNoText())}, {"f_spbm", Variant(code)}}, &carried);
}

// The barcode, bundle and supplier grids carry the goods code in their first column.
void TFrmTenorPrice::StoreDetail(const StringGrid& grid, int goodsCol, ClientDataSet& records,
                                 std::span<const rows::ColumnField> columns) {
  const std::string code = grid.Cell(goodsCol, 1);
  if (code.empty()) return;
  rows::StoreGoodsRecords(grid, {1, goodsCol}, records, columns, code,
                          {{"f_djh", Variant(BillNoText())}});
}

void TFrmTenorPrice::StoreBarcodes() {
  StoreDetail(*acg_tm, tm::kGoods, cdstm, rows::BarcodeColumns());
}

void TFrmTenorPrice::StoreBundles() {
  StoreDetail(*acg_kb, kb::kGoods, cdskb, rows::BundleColumns());
}

void TFrmTenorPrice::StoreSuppliers() {
  StoreDetail(*acg_gys, gys::kGoods, cdsgys, rows::SupplierColumns());
}

void TFrmTenorPrice::acg_spRowChanging(int oldRow, int newRow, bool& allow) {
  if (state_.batchFilling) return;
  if (!acg_sp->Cell(sp::kCode, oldRow).empty() || !acg_sp->Cell(sp::kCode, oldRow + 1).empty()) {
    if (!CheckGoodsLine(oldRow)) {
      allow = false;
      return;
    }
  }
  SwitchDetails(newRow);
}

void TFrmTenorPrice::SwitchDetails(int newRow) {
  StoreDeptLines();
  StoreBarcodes();
  StoreBundles();
  StoreSuppliers();
  KeepLineNote();
  ShowLineNote(newRow);
  ShowGoodsDetail(acg_sp->Cell(sp::kCode, newRow), newRow);
}

void TFrmTenorPrice::ShowLineNote(int row) {
  state_.noteRow = row;
  memospbz->SetText(state_.lineNotes.Get(row));
}

void TFrmTenorPrice::KeepLineNote() {
  state_.lineNotes.Set(state_.noteRow, memospbz->Text());
}

}  // namespace zid
