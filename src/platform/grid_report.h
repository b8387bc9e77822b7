#pragma once
// The report of a data grid, as the windows print and preview their grids: A4 portrait,
// margins of 3.8 mm; on every page the variable "Title" centred in 黑体 22 point over the
// variable "Condi" in 宋体 9 point, then the grid's visible columns with their titles and
// the rows as the grid shows them (word wrap, grid lines, columns stretched to the page),
// and under the rows the print date and time, the operator ("Oper") and "page n of N".
// The caller sets the variables it has and hands the report to Ui().PrintReport or
// Ui().PreviewReport.

#include "platform/data_grid.h"
#include "platform/report.h"

namespace zid {

Report GridReport(const DataGrid& grid);

}  // namespace zid
