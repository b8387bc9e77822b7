/*
 * Builds the print layout of a data grid: fixed header and footer lines with bracketed variables,
 * one report column per visible grid column, and each row's text for those columns.
 */
#include "platform/grid_report.h"

namespace zid {
namespace {

// Heights here are positive point sizes, unlike Font's negative pixel default, and the colour is
// plain black instead of a system colour.
Font ReportFont(const char* name, int points) {
  Font f;
  f.name = name;
  f.height = points;  // positive: points
  f.color = clBlack;
  return f;
}

}  // namespace

Report GridReport(const DataGrid& grid) {
  Report report;
  const Font body = ReportFont("宋体", 9);
  report.pageHeader = {{"[Title]", ReportFont("黑体", 22), TextAlign::Center},
                       {"[Condi]", body, TextAlign::Left}};
  report.columnFooter = {{"打印日期:[Date]", body, TextAlign::Left},
                         {"打印时间:[Time]", body, TextAlign::Left},
                         {"操 作 员:[Oper]", body, TextAlign::Left},
                         {"页    数:第[Page#]页/共[TotalPages#]页", body, TextAlign::Left}};
  report.titleFont = body;
  report.cellFont = body;

  // Grid indices of the visible columns, so each row's cells line up with report.columns.
  std::vector<int> shown;
  for (int c = 0; c < grid.ColumnCount(); ++c) {
    const DataColumn& col = grid.Column(c);
    if (!col.visible) continue;
    shown.push_back(c);
    report.columns.push_back({col.title, col.width, col.alignment});
  }
  const int rows = grid.RowCount();
  report.rows.reserve(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    auto& cells = report.rows.emplace_back();
    cells.reserve(shown.size());
    for (int c : shown) cells.push_back(grid.CellText(r, c));
  }
  return report;
}

}  // namespace zid
