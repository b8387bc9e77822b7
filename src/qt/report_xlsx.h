#pragma once
// A report as a spreadsheet (.xlsx): a title row, the column titles, then one row per
// report row with the texts as shown. Written with libxlsxwriter.

#include <string>

#include "platform/report.h"

namespace zid {

// False when the file cannot be written or a text does not fit a spreadsheet cell.
bool SaveReportXlsx(const Report& report, const std::string& path);

}  // namespace zid
