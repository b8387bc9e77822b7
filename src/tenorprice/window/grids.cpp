// The six string grids of the pricing window: common settings and column lists.

#include <span>

#include "tenorprice/grid_columns.h"
#include "tenorprice/tenor_price.h"

namespace zid {
namespace {

// These are flag bits combined in ColSpec::flags. MakeColumn turns kRO into a read-only column,
// kHidden into an invisible one and kExcl into tag 1. For example, kRO | kHidden | kExcl gives a
// read-only, invisible column with tag 1.
constexpr unsigned kRO = 1, kHidden = 2, kExcl = 4;
constexpr auto L = TextAlign::Left, R = TextAlign::Right, C = TextAlign::Center;
constexpr auto None = EditorKind::None, Plain = EditorKind::Plain, List = EditorKind::ComboList;

// One column of a grid. Array order is column order, because SetColumns gives entry i the column
// index i.
struct ColSpec {
  const char* header;
  int width;
  TextAlign align;
  EditorKind editor;
  unsigned flags;
};

// Goods grid acg_sp.
constexpr ColSpec kGoodsColumns[] = {
    {"序号", 64, L, None, kRO},
    {"商品编码", 73, L, Plain, 0},
    {"商品货号", 69, L, Plain, 0},
    {"商品名称", 120, L, Plain, 0},
    {"商品产地", 59, L, None, kRO},
    {"规格型号", 71, L, None, kRO},
    {"商品品牌", 56, L, None, kRO},
    {"进项税率", 54, R, None, kRO},
    {"销项税率", 56, R, None, kRO},
    {"计量单位", 64, L, None, kRO},
    {"生产厂商编码", 81, L, None, kRO},
    {"生产厂商名称", 101, L, None, kRO},
    {"异动日期", 64, L, None, kRO},
    {"保质期", 64, R, None, kRO},
    {"小数控制", 64, L, None, kRO},
    {"季节性起始月份", 94, R, None, kRO},
    {"季节性结束月份", 91, R, None, kRO},
    {"商品备注", 113, L, Plain, 0},
    {"建档日期", 67, L, None, kRO},
    {"spbz", 10, L, None, kRO | kHidden | kExcl},
    {"jb", 10, L, None, kRO | kHidden | kExcl},
    {"mj", 10, L, None, kRO | kHidden | kExcl},
    {"批号核算", 64, L, Plain, kHidden | kExcl},
    {"颜色核算", 64, L, Plain, kHidden | kExcl},
    {"尺码核算", 64, L, Plain, kHidden | kExcl},
    {"颜色组编码", 64, L, Plain, kHidden | kExcl},
    {"颜色组名称", 64, L, Plain, kHidden | kExcl},
    {"采购方式", 64, L, Plain, 0},
    {"尺码组编码", 64, L, Plain, kHidden | kExcl},
    {"称重计量", 64, L, Plain, 0},
};

// Department price grid acg_bm (row 0 headers; row 1 differs in columns 3 to 5).
constexpr ColSpec kDeptColumns[] = {
    {"序号", 30, C, None, kRO},
    {"部门编码", 53, L, Plain, 0},
    {"部门名称", 72, L, Plain, 0},
    {"升降标志", 25, C, Plain, 0},
    {"升降标志4", 30, R, Plain, kHidden | kExcl},
    {"升降标志5", 24, R, Plain, kHidden | kExcl},
    {"升降6", 26, R, Plain, kHidden | kExcl},
    {"升降标7", 35, R, Plain, kHidden | kExcl},
    {"无税最后进价", 60, R, Plain, 0},
    {"含税最后进价", 64, R, Plain, 0},
    {"无税进售差", 64, R, Plain, 0},
    {"含税进售差", 64, R, Plain, 0},
    {"销售单价", 64, R, Plain, 0},
    {"无税进会差", 64, R, Plain, 0},
    {"含税进会差", 64, R, Plain, 0},
    {"会员价", 64, R, Plain, 0},
    {"最低售价", 64, R, Plain, 0},
    {"原起始日期", 64, L, Plain, 0},
    {"原结束日期", 64, L, Plain, 0},
    {"原每客限量", 64, R, Plain, 0},
    {"原限时限量价格", 64, R, Plain, 0},
    {"原限购天数", 64, R, Plain, 0},
    {"无税特供价", 64, R, Plain, 0},
    {"含税特供价", 64, R, Plain, 0},
    {"无税进售差", 64, R, Plain, 0},
    {"含税进售差", 64, R, Plain, 0},
    {"价格方式", 64, R, List, 0},
    {"起始时间", 64, L, Plain, 0},
    {"结束时间", 64, L, Plain, 0},
    {"总限量", 64, R, Plain, 0},
    {"每客限量", 64, R, Plain, 0},
    {"时段限量", 64, R, Plain, 0},
    {"限时限量价格", 64, R, Plain, 0},
    {"限购天数", 64, R, Plain, 0},
    {"负卖标志", 64, R, List, 0},
    {"经营状态", 64, R, Plain, 0},
    {"起始日期", 64, L, Plain, kHidden | kExcl},
    {"结束日期", 64, L, Plain, kHidden | kExcl},
    {"38", 64, R, Plain, kHidden | kExcl},
    {"39", 64, R, Plain, kHidden | kExcl},
    {"40", 64, R, Plain, kHidden | kExcl},
    {"41", 64, R, Plain, kHidden | kExcl},
    {"42", 64, R, Plain, kHidden | kExcl},
};

// The barcode table opens with a hidden, zero-width, read-only "spbm" column tagged 1, as the
// bundle, attribute and supplier tables do. Visible columns therefore start at index 1. The table
// has 7 entries, the same count BuildDetailGrids passes when adding acg_tm.
constexpr ColSpec kBarcodeColumns[] = {
    {"spbm", 0, L, None, kRO | kHidden | kExcl},
    {"序号", 44, L, None, kRO | kExcl},
    {"商品条码", 58, L, None, kRO},
    {"计量单位", 54, L, None, kRO},
    {"单位比率", 67, R, None, kRO},
    {"商品产地", 77, R, None, kRO},
    {"型号规格", 64, R, None, kRO},
};

// There are 5 entries, all read-only, matching the 5 passed when acg_kb is added.
constexpr ColSpec kBundleColumns[] = {
    {"spbm", 0, L, None, kRO | kHidden | kExcl},
    {"商品编码", 70, L, None, kRO},
    {"商品货号", 61, L, None, kRO},
    {"商品名称", 85, L, None, kRO},
    {"捆绑数量", 87, R, None, kRO},
};

// There are 4 entries, matching the 4 passed when acg_sx is added.
constexpr ColSpec kAttributeColumns[] = {
    {"spbm", 0, L, None, kRO | kHidden | kExcl},
    {"序号", 55, L, None, kRO},
    {"属性编码", 91, L, None, kRO},
    {"属性名称", 64, L, None, kRO},
};

// This table has two hidden leading columns, so the first visible column is index 2. Two more
// hidden, tagged columns end the table. Its 13 entries match the count passed for acg_gys.
constexpr ColSpec kSupplierColumns[] = {
    {"spbm", 0, L, None, kRO | kHidden | kExcl},
    {"本部门", 0, C, None, kRO | kHidden | kExcl},
    {"序号", 60, C, None, kRO},
    {"供应商编码", 68, L, None, kRO},
    {"供应商名称", 59, L, None, kRO},
    {"无税最后进价", 52, R, None, kRO},
    {"含税最后进价", 64, R, None, kRO},
    {"无税最高核定进价", 64, R, None, kRO},
    {"含税最高核定进价", 64, R, None, kRO},
    {"时效", 64, L, None, kRO},
    {"经营方式", 64, L, None, kRO},
    {"fact_zhjj", 64, L, None, kRO | kHidden | kExcl},
    {"sfhhds", 64, L, None, kRO | kHidden | kExcl},
};

// Every field of the spec is copied across, and only flags needs translating. A flags value of 0
// gives an editable, visible column with tag 0. The "spbz" entry gives read-only, invisible and
// tag 1.
GridColumn MakeColumn(const ColSpec& s) {
  GridColumn c;
  c.header = s.header;
  c.width = s.width;
  c.alignment = s.align;
  c.editor = s.editor;
  c.readOnly = (s.flags & kRO) != 0;
  c.visible = (s.flags & kHidden) == 0;
  c.tag = (s.flags & kExcl) ? 1 : 0;
  return c;
}

// The column count is set before any column is filled, so every index from 0 to size−1 exists when
// SetColumn writes it. For kDeptColumns that is 43 columns, indexes 0 to 42.
void SetColumns(StringGrid& grid, std::span<const ColSpec> specs) {
  grid.SetColCount(static_cast<int>(specs.size()));
  for (size_t i = 0; i < specs.size(); ++i)
    grid.SetColumn(static_cast<int>(i), MakeColumn(specs[i]));
}

// Settings the six grids share.
void CommonSettings(StringGrid& grid) {
  // Header and body rows are both 19 px high. The minimum heights in BindPanels are derived from
  // this: acg_sp cannot shrink below 19 + 19 + 4 = 42 px.
  grid.SetDefaultRowHeight(19);
  grid.SetFixedRowHeight(19);
  grid.SetGridLineColor(clGreen);
  grid.SetGridLineWidth(1);
  grid.SetScrollBars(ScrollBars::Vertical);
  grid.SetColor(kWindowColor);
  grid.SetFixedColor(kWindowColor);
  grid.SetEditingOn(true);
  grid.SetRangeSelect(true);
  grid.SetColSizing(true);
  grid.SetAdvanceOnEnter(true);
}

}  // namespace

// The goods grid has one fixed header row and no fixed columns. The 30 passed to Add equals the
// length of kGoodsColumns.
void TFrmTenorPrice::BuildGoodsGrid() {
  acg_sp = &PnlInput->Add<TAdvColumnGrid>("acg_sp", 30, 21);
  acg_sp->SetAlign(Align::Top);
  acg_sp->SetHeight(152);
  CommonSettings(*acg_sp);
  acg_sp->SetAdvanceOnEnter(false);  // Enter belongs to goods entry
  acg_sp->SetFixedCols(0);
  acg_sp->SetFixedRows(1);
  SetColumns(*acg_sp, kGoodsColumns);
}

// Two fixed rows are needed because SetDepartmentHeaders writes a second header row. The two fixed
// columns are 序号 and 部门编码. The single footer row is the last row, which receives the "原价格:" label.
void TFrmTenorPrice::BuildDepartmentGrid() {
  acg_bm = &PanelBm->Add<TAdvColumnGrid>("acg_bm", 43, 32);
  acg_bm->SetAlign(Align::Client);
  CommonSettings(*acg_bm);
  acg_bm->SetFixedCols(2);
  // While the prices far right are edited, the store they are for stays in view.
  acg_bm->SetStickyCol(dept::kName);
  acg_bm->SetFixedRows(2);
  acg_bm->SetFixedFooters(1);
  acg_bm->SetFooterColor(522476);
  SetColumns(*acg_bm, kDeptColumns);
}

// The run-time part of the department grid: editors' lists, the second header row and the
// merged header cells.
void TFrmTenorPrice::SetDepartmentHeaders() {
  // Column() returns a value copied into a local GridColumn. The combo items take effect only once
  // SetColumn writes that copy back.
  GridColumn priceMode = acg_bm->Column(dept::kPriceMode);
  priceMode.comboItems = {"定价", "折扣率"};
  acg_bm->SetColumn(dept::kPriceMode, priceMode);
  GridColumn sale = acg_bm->Column(dept::kNegativeSale);
  sale.comboItems = {"否", "是"};
  acg_bm->SetColumn(dept::kNegativeSale, sale);
  // Row 0 is copied into row 1 for every column, and then columns 3 to 5 get their own second-row
  // captions. This runs from PrepareControls on each creation, so acg_bm must already exist.
  for (int c = 0; c < acg_bm->ColCount(); ++c) acg_bm->SetCell(c, 1, acg_bm->Cell(c, 0));
  acg_bm->SetCell(3, 1, "限时限量价格");
  acg_bm->SetCell(4, 1, "售价");
  acg_bm->SetCell(5, 1, "会员价");
  acg_bm->MergeEqualHeaders();
  // The label goes into column 1, the department code column, of the grid's last row.
  acg_bm->SetCell(1, acg_bm->RowCount() - 1, "原价格:");
}

// The three tab grids share FtcTm. Only acg_tm stays visible, matching tab 0, which
// PrepareControls selects before firing FtcTm's OnChange. The supplier grid lives on notebook page
// 0, the page FtcGys tab 0 shows.
void TFrmTenorPrice::BuildDetailGrids() {
  acg_tm = &FtcTm->Add<TAdvColumnGrid>("acg_tm", 7, 32);
  acg_kb = &FtcTm->Add<TAdvColumnGrid>("acg_kb", 5, 20);
  acg_sx = &FtcTm->Add<TAdvColumnGrid>("acg_sx", 4, 20);
  SetColumns(*acg_tm, kBarcodeColumns);
  SetColumns(*acg_kb, kBundleColumns);
  SetColumns(*acg_sx, kAttributeColumns);
  acg_gys = &NotebookGys->Page(0).Add<TAdvColumnGrid>("acg_gys", 13, 20);
  SetColumns(*acg_gys, kSupplierColumns);
  // Here the shared settings come after SetColumns. CommonSettings touches no column, so the order
  // does not matter.
  for (TAdvColumnGrid* g : {acg_tm, acg_kb, acg_sx, acg_gys}) {
    CommonSettings(*g);
    g->SetFixedCols(0);
    g->SetFixedRows(1);
    g->SetAlign(Align::Client);
  }
  acg_kb->Hide();
  acg_sx->Hide();
}

}  // namespace zid
