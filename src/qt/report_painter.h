#pragma once
// Reports on paper: the pages of the shared layout (platform/report_layout.h) painted with
// Qt, on a printer, a PDF file or the preview. Texts are drawn line by line as the layout
// broke them, in a fixed-pitch Chinese face whose widths are the layout's.

#include <QPagedPaintDevice>
#include <string>

#include "platform/report.h"
#include "platform/ui_services.h"

namespace zid {

// Gives the device the report's paper and orientation, with the whole sheet to paint on
// (the report draws its own margins).
void ApplyReportPage(QPagedPaintDevice& device, const ReportPage& page);
// Paints every page on a device that ApplyReportPage set up; false when it cannot paint.
bool PaintReport(const Report& report, QPagedPaintDevice& device, const PrintStamp& stamp);

bool SaveReportPdf(const Report& report, const std::string& path, const PrintStamp& stamp);
// The default printer, without a dialog.
PrintResult PrintReportOnDefaultPrinter(const Report& report);
bool HasDefaultPrinter();

}  // namespace zid
