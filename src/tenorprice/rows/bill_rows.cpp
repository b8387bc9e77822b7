/*
 * Holds the constant tables that pair each grid column with a record field and say how the value
 * is shown in the cell and stored back, and returns them as spans. Each entry gives a column
 * constant, a field name (null for a line-number column), a Show kind, a Store kind and an
 * optional second field. RecordRows and PacketRows in row_mapping.cpp walk these tables in order.
 * A field whose Store is None is only shown and may be missing from the data set; every stored
 * field must be present there.
 */
#include "tenorprice/rows/bill_rows.h"

#include <iterator>

#include "tenorprice/grid_columns.h"

namespace zid::rows {
namespace {

using S = Show;
using W = Store;

// The line-number entry has no field and stores nothing. f_csmc and f_jyqy are shown only, so an
// edited cell in their columns never reaches the record. The weighing entry must stay last,
// because GoodsEntryColumns cuts the table off by position.
constexpr ColumnField kGoods[] = {
    {sp::kLineNo, nullptr, S::LineNo, W::None},
    {sp::kCode, "f_spbm", S::Text, W::Text},
    {sp::kNumber, "f_sphh", S::Text, W::Text},
    {sp::kName, "f_spmc", S::Text, W::Text},
    {sp::kOrigin, "f_spcd", S::Text, W::Text},
    {sp::kSpec, "f_ggxh", S::Text, W::Text},
    {sp::kBrand, "f_sppp", S::Text, W::Text},
    {sp::kTaxIn, "f_sl", S::Text, W::Percent},
    {sp::kTaxOut, "f_xxsl", S::Text, W::Percent},
    {sp::kUnit, "f_jldw", S::Text, W::Text},
    {sp::kMakerCode, "f_sccsbm", S::Text, W::Text},
    {sp::kMakerName, "f_csmc", S::Text, W::None},
    {sp::kChangeDate, "f_ydrq", S::Text, W::Text},
    {sp::kShelfLife, "f_bzq", S::Text, W::Integer},
    {sp::kDecimals, "f_xskz", S::YesNoOrKeep, W::YesNo},
    {sp::kSeasonFrom, "f_jjqsyf", S::Text, W::Integer},
    {sp::kSeasonTo, "f_jjjsyf", S::Text, W::Integer},
    {sp::kRemark, "f_spbz", S::Text, W::Text},
    {sp::kArchiveDate, "f_jdrq", S::Text, W::Text},
    {sp::kLevel, "f_jb", S::Text, W::Integer},
    {sp::kLeaf, "f_mj", S::Text, W::Integer},
    {sp::kBatch, "f_phhs", S::YesNo, W::YesNo},
    {sp::kColour, "f_zmqy", S::YesNo, W::YesNo},
    {sp::kPurchase, "f_jyqy", S::Purchase, W::None},
    {sp::kWeighing, "f_jlsx", S::Weighing, W::Weighing},
};

// Entries with Store::None show a line's previous values without writing them back. f_jyztbm is a
// CodeName pair: a record with code 01 and name X shows as "01 X", and storing that cell splits it
// at the first blank into 01 and X.
constexpr ColumnField kDeptLines[] = {
    {dept::kLineNo, nullptr, S::LineNo, W::None},
    {dept::kCode, "f_bmbm", S::Text, W::Text},
    {dept::kName, "f_bmmc", S::Text, W::Text},
    {dept::kSalePrice, "f_xsdj", S::Text, W::Number},
    {dept::kMemberPrice, "f_hyj", S::Text, W::Number},
    {dept::kLowestPrice, "f_zdsj", S::Text, W::Number},
    {dept::kOldStartDate, "f_yqsrq", S::Text, W::None},
    {dept::kOldEndDate, "f_yjsrq", S::Text, W::None},
    {dept::kOldPerCustomer, "f_yxdsl", S::Money, W::None},
    {dept::kOldLimitedPrice, "f_yxljg", S::Money, W::None},
    {dept::kOldCardLimit, "f_yxc", S::Text, W::None},
    {dept::kPriceMode, "f_jgfs", S::PriceMode, W::PriceMode},
    {dept::kStartTime, "f_qssj", S::Text, W::Text},
    {dept::kEndTime, "f_jssj", S::Text, W::Text},
    {dept::kTotalLimit, "f_xlsl", S::Money, W::Number},
    {dept::kPerCustomer, "f_xdsl", S::Money, W::Number},
    {dept::kPerPeriod, "f_sdxl", S::Money, W::Number},
    {dept::kLimitedPrice, "f_xsxl_xsdj", S::Money, W::Number},
    {dept::kCardLimit, "f_xc", S::Text, W::Integer},
    {dept::kNegativeSale, "f_fmbz", S::YesNo, W::YesNo},
    {dept::kBusinessState, "f_jyztbm", S::CodeName, W::CodeName, "f_jyztmc"},
    {dept::kStartDate, "f_qsrq", S::Text, W::Text},
    {dept::kEndDate, "f_jsrq", S::Text, W::Text},
    {dept::kKind, "f_bmlx", S::Text, W::Integer},
    {dept::kOldSupply, "f_ytgj", S::Text, W::None},
    {dept::kSupply, "f_tgj", S::Text, W::Number},
    {dept::kLastCost, "f_zhjj", S::Text, W::Number},
    {dept::kCategory, "f_flbm", S::Text, W::Text},
};

// Six of these ten names have a Store::None column in kDeptLines. f_yzhjj, f_yxsdj, f_yhyj and
// f_yzdsj have no column at all, so no grid cell ever writes them.
constexpr const char* kPreviousLine[] = {"f_yzhjj", "f_yxsdj", "f_yhyj",  "f_yzdsj", "f_yxdsl",
                                         "f_yxljg", "f_ytgj",  "f_yqsrq", "f_yjsrq", "f_yxc"};

// f_xh is shown as the row's line number and also stored as an integer from that cell text, so the
// stored serial is the row's 1-based position when the grid was filled. A ratio cell keeps its
// text only when it rounds to a positive integer: 0.4 or a non-number shows as 1.
constexpr ColumnField kBarcodes[] = {
    {tm::kGoods, "f_spbm", S::Text, W::Text},
    {tm::kLineNo, "f_xh", S::LineNo, W::Integer},
    {tm::kBarcode, "f_sptm", S::Text, W::Text},
    {tm::kUnit, "f_jldw", S::Text, W::Text},
    {tm::kRatio, "f_dwbl", S::PositiveRatio, W::Number},
    {tm::kOrigin, "f_spcd", S::Text, W::Text},
    {tm::kSpec, "f_ggxh", S::Text, W::Text},
};

// The quantity is stored through TextToNumber, so a quantity cell that is not a number makes Read
// raise before any record is written.
constexpr ColumnField kBundles[] = {
    {kb::kGoods, "f_spbm", S::Text, W::Text},      {kb::kCode, "f_bkbspbm", S::Text, W::Text},
    {kb::kNumber, "f_bkbsphh", S::Text, W::Text},  {kb::kName, "f_bkbspmc", S::Text, W::Text},
    {kb::kQuantity, "f_kbsl", S::Text, W::Number},
};

// Columns 5 to 8 are the prices with and without tax, derived from 11 and 12.
constexpr ColumnField kSuppliers[] = {
    {gys::kGoods, "f_spbm", S::Text, W::Text},
    {gys::kLineNo, "f_xh", S::LineNo, W::Integer},
    {gys::kCode, "f_gysbm", S::Text, W::Text},
    {gys::kName, "f_gysmc", S::Text, W::Text},
    {gys::kTimeLimit, "f_sx", S::Text, W::Text},
    {gys::kMode, "f_jyfs", S::SupplierMode, W::SupplierMode},
    {gys::kCost, "f_zhjj", S::Text, W::Number},
    {gys::kTop, "f_zghdjj", S::Text, W::Number},
};

// Every entry is Store::None, so each field is bound with FindField and a missing one shows as an
// empty cell. A store with this table writes only the fixed and carried fields.
constexpr ColumnField kAttributes[] = {
    {sx::kGoods, "f_spbm", S::Text, W::None},
    {sx::kSerial, "f_xh", S::Text, W::None},
    {sx::kCode, "f_sxbm", S::Text, W::None},
    {sx::kName, "f_sxmc", S::Text, W::None},
};

}  // namespace

std::span<const ColumnField> GoodsColumns() {
  return kGoods;
}
std::span<const ColumnField> GoodsEntryColumns() {
  // Stops the build if the table is reordered so that weighing is no longer last; the span below
  // then drops exactly that entry.
  static_assert(kGoods[std::size(kGoods) - 1].col == sp::kWeighing);
  return std::span<const ColumnField>(kGoods).first(std::size(kGoods) - 1);
}
std::span<const ColumnField> DeptLineColumns() {
  return kDeptLines;
}
std::span<const char* const> PreviousLineFields() {
  return kPreviousLine;
}
std::span<const ColumnField> BarcodeColumns() {
  return kBarcodes;
}
std::span<const ColumnField> BundleColumns() {
  return kBundles;
}
std::span<const ColumnField> SupplierColumns() {
  return kSuppliers;
}
std::span<const ColumnField> AttributeColumns() {
  return kAttributes;
}

}  // namespace zid::rows
