#pragma once
// Which column of each grid of the pricing window holds which field of its records, and how
// the value reads in the cell and back. The grids' column numbers are grid_columns.h.

#include <span>

#include "tenorprice/rows/row_mapping.h"

namespace zid::rows {

// acg_sp and the goods records: a reply's goods slot shown, cdssp stored (the pricing note
// f_djbz, f_xpbz and f_djh are not cells).
std::span<const ColumnField> GoodsColumns();
// The same for a goods entering the bill, which leaves the weighing mode (column 29) as it is.
std::span<const ColumnField> GoodsEntryColumns();
// acg_bm and cdslsdzb (the goods code f_spbm and f_djh are not cells). The line's previous
// values are shown but never stored from the cells: a line keeps those it entered the bill
// with (PreviousLineFields).
std::span<const ColumnField> DeptLineColumns();
// The ten previous values of a department line.
std::span<const char* const> PreviousLineFields();
// The detail grids of the current goods and their data sets.
std::span<const ColumnField> BarcodeColumns();    // acg_tm, cdstm
std::span<const ColumnField> BundleColumns();     // acg_kb, cdskb
std::span<const ColumnField> SupplierColumns();   // acg_gys, cdsgys
std::span<const ColumnField> AttributeColumns();  // acg_sx, cdssx (never stored)

}  // namespace zid::rows
