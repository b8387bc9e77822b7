// Master-detail: the five detail grids show the current goods line's records, which live in
// data sets sorted by goods code; moving between goods lines writes the grids back.

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/number_helpers.h"
#include "common/text_helpers.h"
#include "platform/number_text.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/tenor_price.h"

namespace zid {
namespace {

// "0.00", left empty when zero.
std::string TwoDecimals(const Field& f) {
  return BlankIfZero(Format2(f.AsFloat()));
}

// Four-decimal counterpart of TwoDecimals for a computed value, used for the suppliers' prices
// with and without tax; zero gives an empty cell.
std::string FourDecimals(double v) {
  return BlankIfZero(Format4(v));
}

// Positions the data set on the first record of `code` (its index leads with the goods code).
bool FirstOf(ClientDataSet& ds, const std::string& code) {
  // An empty code never searches, so the caller fills nothing and the grid stays empty; otherwise
  // the result says whether any record of that goods exists.
  return !code.empty() && ds.FindKey({Variant(code)});
}

bool SameGoods(ClientDataSet& ds, const Field& goods, const std::string& code) {
  // Loop test for walking one goods' records: since records are sorted by goods code, the run of a
  // code ends at end of data or at the first record with another code. `goods` reads the current
  // record, so it is re-evaluated after each Next or Delete.
  return !ds.Eof() && goods.AsString() == code;
}

// Shows a stored supplier mode code as its name: "0", "1" and "2" have names, and any other code,
// empty included, shows 未定.
std::string SupplierMode(const std::string& code) {
  if (code == "0") return "经销";
  if (code == "1") return "代销";
  if (code == "2") return "联销";
  return "未定";
}

// Inverse of SupplierMode, used when storing: a known name gives its code and anything else gives
// "9", so a code "5" is shown as 未定 and written back as "9".
std::string SupplierModeCode(const std::string& text) {
  if (text == "经销") return "0";
  if (text == "代销") return "1";
  if (text == "联销") return "2";
  return "9";
}

}  // namespace

// Removes the filled body rows from firstRow on, counting until the key column is empty or the
// body ends, and returns firstRow as the row where new records go. Example: key cells filled in
// rows 2, 3 and 4 give end 5, so three rows are removed.
int TFrmTenorPrice::EmptyDetailBody(StringGrid& grid, int firstRow, int keyCol) {
  int end = firstRow;
  while (end <= grid.LastBodyRow() && !grid.Cell(keyCol, end).empty()) ++end;
  grid.RemoveRows(firstRow, end - firstRow);
  return firstRow;
}

namespace {

// Refilling a grid keeps its current cell where it was.
class KeepCurrent {
 public:
  // Records the grid's current cell when the guard is created.
  explicit KeepCurrent(StringGrid& g) : g_(g), col_(g.Col()), row_(g.Row()) {}
  // On destruction puts the current cell back, clamped to the last body row so that a grid that
  // now has fewer rows still gets a row inside its body.
  ~KeepCurrent() { g_.SetCurrent(col_, std::min(row_, g_.LastBodyRow()), false); }
  KeepCurrent(const KeepCurrent&) = delete;
  KeepCurrent& operator=(const KeepCurrent&) = delete;

 private:
  StringGrid& g_;
  int col_, row_;
};

}  // namespace

// Refills the five detail grids from the data sets for goods `code`, then computes the derived
// cells. `row` is the goods-grid row whose tax rate applies, with 0 meaning the goods grid's
// current row. An empty code just empties the grids.
void TFrmTenorPrice::ShowGoodsDetail(const std::string& code, int row) {
  // The tax rate is read once up front (13 in the tax column gives 0.13) and used for the
  // department and supplier cells below.
  const double r = GoodsTaxRate(row);
  // These guards restore their grids' current cells when the method returns, which is after every
  // EndUpdate below.
  KeepCurrent keepTm(*acg_tm), keepKb(*acg_kb), keepGys(*acg_gys), keepSx(*acg_sx);
  // The department grid's position is saved by hand and restored before the footer is shown,
  // because ShowOriginalPriceRow reads the current row.
  const int bmCol = acg_bm->Col(), bmRow = acg_bm->Row();

  acg_bm->BeginUpdate();
  int at = EmptyDetailBody(*acg_bm, dept::kFirstLine, dept::kCode);
  // Each block empties its grid, then, if the goods has records, inserts one row per record at
  // `at`, moving the data set and the insert row forward together.
  if (FirstOf(cdslsdzb, code)) {
    ClientDataSet& d = cdslsdzb;
    Field &spbm = d.FieldByName("f_spbm"), &bmbm = d.FieldByName("f_bmbm"),
          &bmmc = d.FieldByName("f_bmmc"), &xsdj = d.FieldByName("f_xsdj"),
          &hyj = d.FieldByName("f_hyj"), &zdsj = d.FieldByName("f_zdsj"),
          &yqsrq = d.FieldByName("f_yqsrq"), &yjsrq = d.FieldByName("f_yjsrq"),
          &yxdsl = d.FieldByName("f_yxdsl"), &yxljg = d.FieldByName("f_yxljg"),
          &yxc = d.FieldByName("f_yxc"), &jgfs = d.FieldByName("f_jgfs"),
          &qssj = d.FieldByName("f_qssj"), &jssj = d.FieldByName("f_jssj"),
          &xlsl = d.FieldByName("f_xlsl"), &xdsl = d.FieldByName("f_xdsl"),
          &sdxl = d.FieldByName("f_sdxl"), &xsxl = d.FieldByName("f_xsxl_xsdj"),
          &xc = d.FieldByName("f_xc"), &fmbz = d.FieldByName("f_fmbz"),
          &jyztbm = d.FieldByName("f_jyztbm"), &jyztmc = d.FieldByName("f_jyztmc"),
          &bmlx = d.FieldByName("f_bmlx"), &qsrq = d.FieldByName("f_qsrq"),
          &jsrq = d.FieldByName("f_jsrq"), &ytgj = d.FieldByName("f_ytgj"),
          &tgj = d.FieldByName("f_tgj"), &zhjj = d.FieldByName("f_zhjj"),
          &flbm = d.FieldByName("f_flbm");
    for (; SameGoods(d, spbm, code); d.Next(), ++at) {
      acg_bm->InsertRows(at, 1);
      // Columns not set below start empty, including the derived ones that DeriveLineCells fills
      // later.
      std::vector<std::string> c(static_cast<size_t>(acg_bm->ColCount()));
      // Department lines start at grid row 2, so row 2 is numbered 1.
      c[dept::kLineNo] = std::to_string(at - 1);
      c[dept::kCode] = bmbm.AsString();
      c[dept::kName] = bmmc.AsString();
      c[dept::kSalePrice] = xsdj.AsString();
      c[dept::kMemberPrice] = hyj.AsString();
      c[dept::kLowestPrice] = zdsj.AsString();
      c[dept::kOldStartDate] = yqsrq.AsString();
      c[dept::kOldEndDate] = yjsrq.AsString();
      c[dept::kOldPerCustomer] = TwoDecimals(yxdsl);
      c[dept::kOldLimitedPrice] = TwoDecimals(yxljg);
      c[dept::kOldCardLimit] = yxc.AsString();
      // Price mode code "1" shows as 折扣率 and any other value as 定价; StoreDeptLines turns the text
      // back into the code.
      c[dept::kPriceMode] = jgfs.AsString() == "1" ? "折扣率" : "定价";
      c[dept::kStartTime] = qssj.AsString();
      c[dept::kEndTime] = jssj.AsString();
      c[dept::kTotalLimit] = TwoDecimals(xlsl);
      c[dept::kPerCustomer] = TwoDecimals(xdsl);
      c[dept::kPerPeriod] = TwoDecimals(sdxl);
      c[dept::kLimitedPrice] = TwoDecimals(xsxl);
      c[dept::kCardLimit] = xc.AsString();
      c[dept::kNegativeSale] = fmbz.AsString() == "1" ? "是" : "否";
      const std::string kind = bmlx.AsString();
      // The business state is shown only for kind "1" lines or when there is at most one level-1
      // category; otherwise the cell stays empty and is stored back empty.
      if (kind == "1" || state_.level1CategoryCount <= 1) {
        c[dept::kBusinessState] = jyztbm.AsString() + " " + jyztmc.AsString();
      }
      c[dept::kStartDate] = qsrq.AsString();
      c[dept::kEndDate] = jsrq.AsString();
      c[dept::kKind] = kind;
      c[dept::kOldSupply] = ytgj.AsString();
      c[dept::kSupply] = tgj.AsString();
      c[dept::kLastCost] = zhjj.AsString();
      c[dept::kCategory] = flbm.AsString();
      acg_bm->SetRowCells(at, std::move(c));
    }
  }

  acg_tm->BeginUpdate();
  at = EmptyDetailBody(*acg_tm, 1, tm::kGoods);
  if (FirstOf(cdstm, code)) {
    ClientDataSet& d = cdstm;
    Field &spbm = d.FieldByName("f_spbm"), &sptm = d.FieldByName("f_sptm"),
          &jldw = d.FieldByName("f_jldw"), &dwbl = d.FieldByName("f_dwbl"),
          &spcd = d.FieldByName("f_spcd"), &ggxh = d.FieldByName("f_ggxh");
    for (; SameGoods(d, spbm, code); d.Next(), ++at) {
      acg_tm->InsertRows(at, 1);
      // A ratio that rounds to zero or less, such as 0.4 or -2, is shown as 1.
      const bool positive = std::llround(dwbl.AsFloat()) > 0;
      // Barcode rows are numbered by their grid row, starting at 1.
      acg_tm->SetRowCells(at,
                          {spbm.AsString(), std::to_string(at), sptm.AsString(), jldw.AsString(),
                           positive ? dwbl.AsString() : "1", spcd.AsString(), ggxh.AsString()});
    }
  }
  acg_tm->EndUpdate();

  acg_kb->BeginUpdate();
  at = EmptyDetailBody(*acg_kb, 1, kb::kGoods);
  if (FirstOf(cdskb, code)) {
    ClientDataSet& d = cdskb;
    Field &spbm = d.FieldByName("f_spbm"), &bkbspbm = d.FieldByName("f_bkbspbm"),
          &bkbsphh = d.FieldByName("f_bkbsphh"), &bkbspmc = d.FieldByName("f_bkbspmc"),
          &kbsl = d.FieldByName("f_kbsl");
    for (; SameGoods(d, spbm, code); d.Next(), ++at) {
      acg_kb->InsertRows(at, 1);
      acg_kb->SetRowCells(at, {spbm.AsString(), bkbspbm.AsString(), bkbsphh.AsString(),
                               bkbspmc.AsString(), kbsl.AsString()});
    }
  }
  acg_kb->EndUpdate();

  acg_gys->BeginUpdate();
  at = EmptyDetailBody(*acg_gys, 1, gys::kGoods);
  if (FirstOf(cdsgys, code)) {
    ClientDataSet& d = cdsgys;
    Field &spbm = d.FieldByName("f_spbm"), &gysbm = d.FieldByName("f_gysbm"),
          &gysmc = d.FieldByName("f_gysmc"), &zhjj = d.FieldByName("f_zhjj"),
          &zghdjj = d.FieldByName("f_zghdjj"), &sx = d.FieldByName("f_sx"),
          &jyfs = d.FieldByName("f_jyfs");
    for (; SameGoods(d, spbm, code); d.Next(), ++at) {
      acg_gys->InsertRows(at, 1);
      std::vector<std::string> c(static_cast<size_t>(acg_gys->ColCount()));
      c[gys::kGoods] = spbm.AsString();
      c[gys::kLineNo] = std::to_string(at);
      c[gys::kCode] = gysbm.AsString();
      c[gys::kName] = gysmc.AsString();
      c[gys::kCost] = zhjj.AsString();
      c[gys::kTop] = zghdjj.AsString();
      c[gys::kTimeLimit] = sx.AsString();
      // The stored mode code is shown as its name.
      c[gys::kMode] = SupplierMode(jyfs.AsString());
      acg_gys->SetRowCells(at, std::move(c));
    }
  }

  acg_sx->BeginUpdate();
  at = EmptyDetailBody(*acg_sx, 1, sx::kGoods);
  if (FirstOf(cdssx, code)) {
    ClientDataSet& d = cdssx;
    Field &spbm = d.FieldByName("f_spbm"), &xh = d.FieldByName("f_xh"),
          &sxbm = d.FieldByName("f_sxbm"), &sxmc = d.FieldByName("f_sxmc");
    for (; SameGoods(d, spbm, code); d.Next(), ++at) {
      acg_sx->InsertRows(at, 1);
      acg_sx->SetRowCells(at, {spbm.AsString(), xh.AsString(), sxbm.AsString(), sxmc.AsString()});
    }
  }
  acg_sx->EndUpdate();

  // Derived cells: tax rates as percentages, the department lines' prices and margins, the
  // footer of the current line, the suppliers' prices with and without tax.
  FormatGoodsTaxRates();
  // Restores the department position before the derived cells are computed, so the footer follows
  // the row the user was on; the row is clamped if the grid now has fewer lines.
  acg_bm->SetCurrent(bmCol, std::min(bmRow, acg_bm->LastBodyRow()), false);
  // Derives the cells of each department line, stopping at the first row without a line number.
  for (int line = dept::kFirstLine;
       line <= acg_bm->LastBodyRow() && !acg_bm->Cell(dept::kLineNo, line).empty(); ++line) {
    DeriveLineCells(line, r);
  }
  // The footer shows the old prices of the current department line, using goods row `row`'s tax
  // rate.
  ShowOriginalPriceRow(acg_bm->Row(), row);
  acg_bm->EndUpdate();
  // Supplier prices with and without tax: cost 10 and rate 0.13 give 10.0000 without tax and
  // 11.3000 with tax. The supplier grid's update ends only after these cells are set.
  for (int s = 1; s <= acg_gys->LastBodyRow() && !acg_gys->Cell(gys::kGoods, s).empty(); ++s) {
    const double cost = TextToNumber(acg_gys->Cell(gys::kCost, s));
    const double top = TextToNumber(acg_gys->Cell(gys::kTop, s));
    acg_gys->SetCell(gys::kCostNoTax, s, FourDecimals(cost));
    acg_gys->SetCell(gys::kTopNoTax, s, FourDecimals(top));
    acg_gys->SetCell(gys::kCostTax, s, FourDecimals(cost * (1 + r)));
    acg_gys->SetCell(gys::kTopTax, s, FourDecimals(top * (1 + r)));
  }
  acg_gys->EndUpdate();
}

// Writes the department grid back into cdslsdzb for the goods on the goods grid's current row,
// replacing all of that goods' records; does nothing when that row has no code.
void TFrmTenorPrice::StoreDeptLines() {
  const std::string code = acg_sp->Cell(sp::kCode, acg_sp->Row());
  if (code.empty()) return;
  // Read every line first: a cell that is not a number stops before anything changes.
  struct Line {
    std::vector<std::string> cells;
    double sale, cost, lowest, member, total, perCustomer, perPeriod, limited, supply, oldSupply,
        oldPerCustomer, oldLimited;
    int cardLimit, oldCardLimit, kind;
  };
  // One entry per department line, stopping at the first row without a line number.
  std::vector<Line> lines;
  for (int r = dept::kFirstLine;
       r <= acg_bm->LastBodyRow() && !acg_bm->Cell(dept::kLineNo, r).empty(); ++r) {
    const auto& c = acg_bm->RowCells(r);
    const auto num = [&](int col) { return TextToNumber(c[static_cast<size_t>(col)]); };
    const auto integer = [&](int col) { return TextToInt(c[static_cast<size_t>(col)]); };
    lines.push_back({c, num(dept::kSalePrice), num(dept::kLastCost), num(dept::kLowestPrice),
                     num(dept::kMemberPrice), num(dept::kTotalLimit), num(dept::kPerCustomer),
                     num(dept::kPerPeriod), num(dept::kLimitedPrice), num(dept::kSupply),
                     num(dept::kOldSupply), num(dept::kOldPerCustomer), num(dept::kOldLimitedPrice),
                     integer(dept::kCardLimit), integer(dept::kOldCardLimit),
                     integer(dept::kKind)});
  }

  ClientDataSet& d = cdslsdzb;
  d.DisableControls();
  // The goods' old records are removed before the lines are appended, so each call leaves one
  // record per grid line.
  DropGoodsRows(code, d);
  // Every record gets the trimmed bill number text.
  const std::string billText(TrimText(edtdjh->Text()));
  Field &djh = d.FieldByName("f_djh"), &spbm = d.FieldByName("f_spbm"),
        &bmlx = d.FieldByName("f_bmlx"), &flbm = d.FieldByName("f_flbm"),
        &bmbm = d.FieldByName("f_bmbm"), &bmmc = d.FieldByName("f_bmmc"),
        &xsdj = d.FieldByName("f_xsdj"), &yxsdj = d.FieldByName("f_yxsdj"),
        &zhjj = d.FieldByName("f_zhjj"), &yzhjj = d.FieldByName("f_yzhjj"),
        &zdsj = d.FieldByName("f_zdsj"), &yzdsj = d.FieldByName("f_yzdsj"),
        &hyj = d.FieldByName("f_hyj"), &yhyj = d.FieldByName("f_yhyj"),
        &jgfs = d.FieldByName("f_jgfs"), &qsrq = d.FieldByName("f_qsrq"),
        &jsrq = d.FieldByName("f_jsrq"), &qssj = d.FieldByName("f_qssj"),
        &jssj = d.FieldByName("f_jssj"), &yqsrq = d.FieldByName("f_yqsrq"),
        &yjsrq = d.FieldByName("f_yjsrq"), &xlsl = d.FieldByName("f_xlsl"),
        &xdsl = d.FieldByName("f_xdsl"), &sdxl = d.FieldByName("f_sdxl"),
        &xsxl = d.FieldByName("f_xsxl_xsdj"), &tgj = d.FieldByName("f_tgj"),
        &ytgj = d.FieldByName("f_ytgj"), &xc = d.FieldByName("f_xc"), &yxc = d.FieldByName("f_yxc"),
        &fmbz = d.FieldByName("f_fmbz"), &jyztbm = d.FieldByName("f_jyztbm"),
        &jyztmc = d.FieldByName("f_jyztmc"), &yxdsl = d.FieldByName("f_yxdsl"),
        &yxljg = d.FieldByName("f_yxljg");
  // Each line becomes one appended and posted record.
  for (const Line& l : lines) {
    const auto cell = [&](int col) -> const std::string& {
      return l.cells[static_cast<size_t>(col)];
    };
    d.Append();
    djh.SetAsString(billText);
    spbm.SetAsString(code);
    bmlx.SetAsInteger(l.kind);
    flbm.SetAsString(cell(dept::kCategory));
    bmbm.SetAsString(cell(dept::kCode));
    bmmc.SetAsString(cell(dept::kName));
    xsdj.SetAsFloat(l.sale);
    // Sale, cost, lowest and member prices are each written to their field and to the matching
    // y-prefixed field with the same value.
    yxsdj.SetAsFloat(l.sale);
    zhjj.SetAsFloat(l.cost);
    yzhjj.SetAsFloat(l.cost);
    zdsj.SetAsFloat(l.lowest);
    yzdsj.SetAsFloat(l.lowest);
    hyj.SetAsFloat(l.member);
    yhyj.SetAsFloat(l.member);
    // Mirrors the display: 折扣率 is stored as 1 and any other text as 0.
    jgfs.SetAsInteger(cell(dept::kPriceMode) == "折扣率" ? 1 : 0);
    qsrq.SetAsString(cell(dept::kStartDate));
    jsrq.SetAsString(cell(dept::kEndDate));
    qssj.SetAsString(cell(dept::kStartTime));
    jssj.SetAsString(cell(dept::kEndTime));
    yqsrq.SetAsString(cell(dept::kOldStartDate));
    yjsrq.SetAsString(cell(dept::kOldEndDate));
    xlsl.SetAsFloat(l.total);
    xdsl.SetAsFloat(l.perCustomer);
    sdxl.SetAsFloat(l.perPeriod);
    xsxl.SetAsFloat(l.limited);
    tgj.SetAsFloat(l.supply);
    ytgj.SetAsFloat(l.oldSupply);
    xc.SetAsInteger(l.cardLimit);
    yxc.SetAsInteger(l.oldCardLimit);
    // 是 is stored as 1 and anything else as 0.
    fmbz.SetAsInteger(cell(dept::kNegativeSale) == "是" ? 1 : 0);
    // The business state cell holds a code and a name separated by a space, as ShowGoodsDetail
    // writes it; the two halves are stored in separate fields.
    jyztbm.SetAsString(CodeBeforeSpace(cell(dept::kBusinessState)));
    jyztmc.SetAsString(NameAfterSpace(cell(dept::kBusinessState)));
    yxdsl.SetAsFloat(l.oldPerCustomer);
    yxljg.SetAsFloat(l.oldLimited);
    d.Post();
  }
  // Controls were disabled across the drop and the appends and are enabled again only here.
  d.EnableControls();
}

namespace {

// The body rows of a detail grid (from row 1 up to the first row whose goods code is empty).
std::vector<std::vector<std::string>> BodyRows(const StringGrid& grid, int goodsCol) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 1; r <= grid.LastBodyRow() && !grid.Cell(goodsCol, r).empty(); ++r) {
    rows.push_back(grid.RowCells(r));
  }
  return rows;
}

// Replaces the records of one goods by `count` new ones, each filled by `fill` between its
// Append and its Post.
void ReplaceGoodsRecords(ClientDataSet& ds, const std::string& code, size_t count,
                         const std::function<void(size_t)>& fill) {
  // With a count of 0 the goods' records are only removed. `fill(i)` sets record i's fields while
  // that record is being appended.
  ds.DisableControls();
  TFrmTenorPrice::DropGoodsRows(code, ds);
  for (size_t i = 0; i < count; ++i) {
    ds.Append();
    fill(i);
    ds.Post();
  }
  ds.EnableControls();
}

}  // namespace

// The numbers of every row are read before anything is replaced: a cell that is not a
// number stops the store with the data set as it was.
void TFrmTenorPrice::StoreBarcodes() {
  // The goods code is taken from the first body row, so the whole grid is stored under that goods;
  // an empty first row means nothing is stored.
  const std::string code = acg_tm->Cell(tm::kGoods, 1);
  if (code.empty()) return;
  const auto rows = BodyRows(*acg_tm, tm::kGoods);
  std::vector<std::pair<int, double>> numbers;
  for (const auto& c : rows)
    numbers.emplace_back(TextToInt(c[tm::kLineNo]), TextToNumber(c[tm::kRatio]));
  const std::string billText(TrimText(edtdjh->Text()));
  ClientDataSet& d = cdstm;
  // Record i is built from grid row i, so records keep the grid order.
  ReplaceGoodsRecords(d, code, rows.size(), [&](size_t i) {
    const auto& c = rows[i];
    d.FieldByName("f_djh").SetAsString(billText);
    d.FieldByName("f_spbm").SetAsString(c[tm::kGoods]);
    d.FieldByName("f_sptm").SetAsString(c[tm::kBarcode]);
    // The line number is stored in f_xh as an integer.
    d.FieldByName("f_xh").SetAsInteger(numbers[i].first);
    d.FieldByName("f_jldw").SetAsString(c[tm::kUnit]);
    d.FieldByName("f_dwbl").SetAsFloat(numbers[i].second);
    d.FieldByName("f_spcd").SetAsString(c[tm::kOrigin]);
    d.FieldByName("f_ggxh").SetAsString(c[tm::kSpec]);
  });
}

void TFrmTenorPrice::StoreBundles() {
  // As in StoreBarcodes, the code comes from row 1 and the quantities are parsed before any record
  // is replaced.
  const std::string code = acg_kb->Cell(kb::kGoods, 1);
  if (code.empty()) return;
  const auto rows = BodyRows(*acg_kb, kb::kGoods);
  std::vector<double> quantities;
  for (const auto& c : rows) quantities.push_back(TextToNumber(c[kb::kQuantity]));
  const std::string billText(TrimText(edtdjh->Text()));
  ClientDataSet& d = cdskb;
  ReplaceGoodsRecords(d, code, rows.size(), [&](size_t i) {
    const auto& c = rows[i];
    d.FieldByName("f_djh").SetAsString(billText);
    d.FieldByName("f_spbm").SetAsString(c[kb::kGoods]);
    d.FieldByName("f_bkbspbm").SetAsString(c[kb::kCode]);
    d.FieldByName("f_bkbsphh").SetAsString(c[kb::kNumber]);
    d.FieldByName("f_bkbspmc").SetAsString(c[kb::kName]);
    d.FieldByName("f_kbsl").SetAsFloat(quantities[i]);
  });
}

void TFrmTenorPrice::StoreSuppliers() {
  // Cost and top price are parsed for every row first; the line number is stored as text and the
  // mode name is turned back into its code.
  const std::string code = acg_gys->Cell(gys::kGoods, 1);
  if (code.empty()) return;
  const auto rows = BodyRows(*acg_gys, gys::kGoods);
  std::vector<std::pair<double, double>> prices;
  for (const auto& c : rows)
    prices.emplace_back(TextToNumber(c[gys::kCost]), TextToNumber(c[gys::kTop]));
  const std::string billText(TrimText(edtdjh->Text()));
  ClientDataSet& d = cdsgys;
  ReplaceGoodsRecords(d, code, rows.size(), [&](size_t i) {
    const auto& c = rows[i];
    d.FieldByName("f_djh").SetAsString(billText);
    d.FieldByName("f_spbm").SetAsString(c[gys::kGoods]);
    d.FieldByName("f_gysbm").SetAsString(c[gys::kCode]);
    d.FieldByName("f_gysmc").SetAsString(c[gys::kName]);
    d.FieldByName("f_xh").SetAsString(c[gys::kLineNo]);
    d.FieldByName("f_zhjj").SetAsFloat(prices[i].first);
    d.FieldByName("f_zghdjj").SetAsFloat(prices[i].second);
    d.FieldByName("f_sx").SetAsString(c[gys::kTimeLimit]);
    d.FieldByName("f_jyfs").SetAsString(SupplierModeCode(c[gys::kMode]));
  });
}

// Deletes every record of `code`, starting at its first one. Delete leaves the cursor on the
// following record, so the loop ends at end of data or at the next goods. An empty or absent code
// changes nothing.
void TFrmTenorPrice::DropGoodsRows(const std::string& code, ClientDataSet& dataSet) {
  if (!FirstOf(dataSet, code)) return;
  Field& spbm = dataSet.FieldByName("f_spbm");
  while (SameGoods(dataSet, spbm, code)) dataSet.Delete();
}

// Runs before the goods grid leaves oldRow: it checks the line, writes four detail grids back,
// swaps the line note and shows newRow's details. Nothing is done while batchFilling is set.
void TFrmTenorPrice::acg_spRowChanging(int oldRow, int newRow, bool& allow) {
  if (state_.batchFilling) return;
  // The check runs when the old row or the row below it has a code; a failed check keeps the grid
  // on oldRow.
  if (!acg_sp->Cell(sp::kCode, oldRow).empty() || !acg_sp->Cell(sp::kCode, oldRow + 1).empty()) {
    if (!CheckGoodsLine(oldRow)) {
      allow = false;
      return;
    }
  }
  // The stores must run before ShowGoodsDetail refills the grids, or the edits on screen would be
  // lost.
  StoreDeptLines();
  StoreBarcodes();
  StoreBundles();
  StoreSuppliers();
  // The memo text is saved under oldRow and replaced by newRow's note.
  state_.lineNotes.Set(oldRow, memospbz->Text());
  memospbz->SetText(state_.lineNotes.Get(newRow));
  ShowGoodsDetail(acg_sp->Cell(sp::kCode, newRow), newRow);
}

}  // namespace zid
