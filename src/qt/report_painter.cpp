/*
 * Paints a report's laid-out pages on any Qt paged device. PaintReport lays the report out once,
 * then hands each page's items to a ReportCanvas. The canvas treats layout coordinates as 1/72
 * inch, scales them by the device's dpi, and caches one Qt font per report font. ApplyReportPage
 * must run first so the device has the report's paper, orientation and zero margins; the PDF and
 * default-printer paths both call it before painting.
 */
#include "qt/report_painter.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <unordered_map>

#include "platform/report_layout.h"
#include "qt/style.h"

namespace zid {
namespace {

// A report font as Qt draws it: the named face when installed, else a fixed-pitch Chinese
// face, whose widths are the ones the layout counted with.
struct PaintFont {
  QFont font;
  QFontMetricsF metrics;
  QColor color;
};

class ReportCanvas {
 public:
  // Lines are half a layout unit wide but never under one device pixel: at 600 dpi the scale is
  // 8.33 and the pen 4.17 pixels.
  ReportCanvas(QPainter& painter, double scale) : p_(painter), scale_(scale) {
    pen_ = QPen(Qt::black, std::max(1.0, 0.5 * scale_));
  }

  void Paint(const std::vector<PageItem>& items) {
    for (const PageItem& item : items) {
      if (item.kind == PageItem::Kind::Line) {
        p_.setPen(pen_);
        p_.drawLine(QPointF(item.x * scale_, item.y * scale_),
                    QPointF((item.x + item.w) * scale_, (item.y + item.h) * scale_));
      } else if (!item.text.empty()) {
        Text(item);
      }
    }
  }

 private:
  // Keyed by the Font's address, so items pointing to one Font share its face and metrics. The
  // family list tries the named face first, then the fixed-pitch face, then the families Qt chose.
  const PaintFont& FontOf(const Font* font) {
    auto it = fonts_.find(font);
    if (it != fonts_.end()) return it->second;
    QFont f = ToQFont(*font);
    QStringList families{ToQString(font->name), "WenQuanYi Zen Hei Mono"};
    families << f.families();
    f.setFamilies(families);
    f.setPointSizeF(FontPoints(*font));
    // Metrics are taken against the paint device, so widths come out in its pixels and match the
    // scaled box.
    return fonts_
        .emplace(font,
                 PaintFont{f, QFontMetricsF(f, p_.device()), ToQColor(font->color, Qt::black)})
        .first->second;
  }

  // One line in its box; a line the face draws wider than the layout counted is narrowed
  // to the box rather than cut.
  void Text(const PageItem& item) {
    const PaintFont& f = FontOf(item.font);
    const QString text = ToQString(item.text);
    const QRectF box(item.x * scale_, item.y * scale_, item.w * scale_, item.h * scale_);
    const Qt::Alignment align = item.align == TextAlign::Center  ? Qt::AlignHCenter
                                : item.align == TextAlign::Right ? Qt::AlignRight
                                                                 : Qt::AlignLeft;
    p_.setFont(f.font);
    p_.setPen(f.color);
    const double width = f.metrics.horizontalAdvance(text);
    // A zero or negative width takes the plain path, so the scale below never divides by zero.
    if (width <= box.width() || width <= 0) {
      p_.drawText(box, align | Qt::AlignVCenter | Qt::TextSingleLine, text);
      return;
    }
    p_.save();
    // Only x is squeezed: text 120 pixels wide in a 100-pixel box is drawn at 120 and scaled by
    // 0.833 from the box's left edge.
    p_.translate(box.left(), 0);
    p_.scale(box.width() / width, 1);
    p_.drawText(QRectF(0, box.top(), width, box.height()),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    p_.restore();
  }

  QPainter& p_;
  double scale_;
  QPen pen_;
  std::unordered_map<const Font*, PaintFont> fonts_;
};

}  // namespace

void ApplyReportPage(QPagedPaintDevice& device, const ReportPage& page) {
  // Full-page mode lets the painter reach the paper's edges, not just the printable area.
  if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->setFullPage(true);
  const bool landscape = page.width > page.height;
  const QSizeF portrait(std::min(page.width, page.height) / 10.0,
                        std::max(page.width, page.height) / 10.0);
  const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
  device.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

bool PaintReport(const Report& report, QPagedPaintDevice& device, const PrintStamp& stamp) {
  const ReportLayout layout = LayOutReport(report);
  QPainter painter;
  if (!painter.begin(&device)) return false;
  painter.setRenderHint(QPainter::TextAntialiasing);
  ReportCanvas canvas(painter, device.logicalDpiX() / 72.0);
  for (int page = 0; page < layout.PageCount(); ++page) {
    // newPage is called before every page but the first, so N pages make N-1 calls; a failure
    // there ends painting with false.
    if (page > 0 && !device.newPage()) return false;
    canvas.Paint(PageItems(report, layout, page, stamp));
  }
  return painter.end();
}

bool SaveReportPdf(const Report& report, const std::string& path, const PrintStamp& stamp) {
  QPdfWriter writer(ToQString(path));
  writer.setTitle(ToQString(report.Variable("Title")));
  writer.setCreator("ZorIzoveDaruz");
  ApplyReportPage(writer, report.page);
  return PaintReport(report, writer, stamp);
}

bool HasDefaultPrinter() {
  return !QPrinterInfo::defaultPrinter().isNull();
}

PrintResult PrintReportOnDefaultPrinter(const Report& report) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return PrintResult::NoPrinter;
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setDocName(ToQString(report.Variable("Title")));
  ApplyReportPage(printer, report.page);
  return PaintReport(report, printer, StampNow()) ? PrintResult::Printed : PrintResult::Failed;
}

}  // namespace zid
