/*
 * Writes a Report to an .xlsx file with libxlsxwriter on a single worksheet. The caption spans the
 * top row, bold bordered column titles fill the second row, and the row texts follow below, with
 * each column sized from its widest text. Writing stops at the first error, and a failed save
 * removes the file.
 */
#include "qt/report_xlsx.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <filesystem>

#include "platform/text_width.h"

namespace zid {
namespace {

// Every format uses 宋体 at the given point size; the workbook owns each format, so nothing here
// frees it.
lxw_format* CellFormat(lxw_workbook* book, bool bold, double size) {
  lxw_format* f = workbook_add_format(book);
  format_set_font_name(f, "宋体");
  format_set_font_size(f, size);
  if (bold) format_set_bold(f);
  return f;
}

// Width of a column in characters: its widest text, within reason.
double ColumnChars(const Report& report, size_t col) {
  size_t widest = GbkWidth(report.columns[col].title);
  for (const auto& row : report.rows) {
    // A row shorter than the column list adds nothing for the columns it lacks.
    if (col < row.size()) widest = std::max(widest, GbkWidth(row[col]));
  }
  // Adds two characters of padding and keeps the result between 6 and 60: a widest text of 3 gives
  // 6, one of 20 gives 22, and one of 100 gives 60.
  return static_cast<double>(std::clamp<size_t>(widest + 2, 6, 60));
}

bool WriteSheet(lxw_workbook* book, const Report& report) {
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  if (!sheet) return false;
  lxw_format* title = CellFormat(book, true, 16);
  format_set_align(title, LXW_ALIGN_CENTER);
  lxw_format* head = CellFormat(book, true, 9);
  format_set_border(head, LXW_BORDER_THIN);
  format_set_align(head, LXW_ALIGN_CENTER);
  lxw_format* cell = CellFormat(book, false, 9);
  format_set_border(cell, LXW_BORDER_THIN);

  const auto columns = static_cast<lxw_col_t>(report.columns.size());
  const std::string caption = report.Variable("Title");
  // With one column or none there is nothing to merge, so the caption goes into A1 alone.
  lxw_error e = columns > 1
                    ? worksheet_merge_range(sheet, 0, 0, 0, columns - 1, caption.c_str(), title)
                    : worksheet_write_string(sheet, 0, 0, caption.c_str(), title);
  for (lxw_col_t c = 0; c < columns && e == LXW_NO_ERROR; ++c) {
    e = worksheet_set_column(sheet, c, c, ColumnChars(report, c), nullptr);
    if (e == LXW_NO_ERROR)
      e = worksheet_write_string(sheet, 1, c, report.columns[c].title.c_str(), head);
  }
  for (size_t r = 0; r < report.rows.size() && e == LXW_NO_ERROR; ++r) {
    const auto& row = report.rows[r];
    // Report row r lands on sheet row r + 2, below the caption and the titles.
    const auto at = static_cast<lxw_row_t>(r + 2);
    for (lxw_col_t c = 0; c < columns && e == LXW_NO_ERROR; ++c) {
      // A short row still gets an empty bordered cell in each column, so the grid has no gaps.
      e = worksheet_write_string(sheet, at, c, c < row.size() ? row[c].c_str() : "", cell);
    }
  }
  return e == LXW_NO_ERROR;
}

}  // namespace

bool SaveReportXlsx(const Report& report, const std::string& path) {
  lxw_workbook* book = workbook_new(path.c_str());
  if (!book) return false;
  const bool written = WriteSheet(book, report);
  // Closing writes the file, and frees the workbook in every case. No half sheet stays.
  const bool saved = workbook_close(book) == LXW_NO_ERROR && written;
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing.
  if (!saved) std::filesystem::remove(path, ec);
  return saved;
}

}  // namespace zid
