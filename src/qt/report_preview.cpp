/*
 * A modal preview dialog for one report. A QPrintPreviewWidget paints through PaintReport on a
 * printer object the dialog owns, and a tool bar drives zoom, paging, page set-up, printing and
 * saving. Page set-up edits the dialog's own copy of the report page and reapplies it to the
 * printer before refreshing the view. Saving asks for a file name through QtUi::SaveFile and
 * reports failures in a message box.
 */
#include "qt/report_preview.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "qt/boxes.h"
#include "qt/page_setup_dialog.h"
#include "qt/qt_ui.h"
#include "qt/report_painter.h"
#include "qt/report_texts.h"
#include "qt/report_xlsx.h"
#include "qt/style.h"

namespace zid {
namespace {

namespace t = report_texts;

QString Text(const char* utf8) {
  return QString::fromUtf8(utf8);
}

}  // namespace

ReportPreview::ReportPreview(QtUi& ui, const Report& report, QWidget* parent)
    : QDialog(parent),
      ui_(ui),
      report_(report),
      stamp_(StampNow()),
      printer_(new QPrinter(QPrinter::HighResolution)) {
  setObjectName("ReportPreview");
  const QString title = ToQString(report_.Variable("Title"));
  setWindowTitle(title.isEmpty() ? Text(t::kPreviewCaption)
                                 : Text(t::kPreviewCaption) + " - " + title);
  setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowContextHelpButtonHint);
  setFont(ToQFont(Font{}));
  ApplyReportPage(*printer_, report_.page);
  // The printer gets the report page before the preview widget is built on it, so the first paint
  // already uses the right paper.
  view_ = new QPrintPreviewWidget(printer_, this);
  // Every repaint uses stamp_, taken once at construction, so the preview keeps showing one time;
  // saved PDFs take a fresh stamp instead.
  connect(view_, &QPrintPreviewWidget::paintRequested, this,
          [this](QPrinter* printer) { PaintReport(report_, *printer, stamp_); });
  connect(view_, &QPrintPreviewWidget::previewChanged, this, [this] { ShowPageNumber(); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  AddActions();
  layout->addWidget(view_, 1);
  QSize size(900, 760);
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    // The size is capped at 90% of the available screen: on a 1280 by 720 area the 900 by 760
    // default becomes 900 by 648.
    size = size.boundedTo(s->availableGeometry().size() * 0.9);
  }
  resize(size);
}

ReportPreview::~ReportPreview() {
  delete view_;  // it paints on the printer until it goes
  delete printer_;
}

int ReportPreview::PageCount() const {
  return view_->pageCount();
}

void ReportPreview::AddActions() {
  auto* bar = new QToolBar(this);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const auto add = [&](const char* text, auto slot) {
    QAction* a = bar->addAction(Text(text));
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QAction* print = add(t::kPrint, [this] { Print(); });
  // Without a default printer the action stays visible but disabled, with the reason as its
  // tooltip.
  if (!HasDefaultPrinter()) {
    print->setEnabled(false);
    print->setToolTip(Text(t::kNoPrinter));
  }
  add(t::kPageSetup, [this] { PageSetup(); });
  bar->addSeparator();
  add(t::kZoomIn, [this] { view_->zoomIn(); });
  add(t::kZoomOut, [this] { view_->zoomOut(); });
  add(t::kFitWidth, [this] { view_->fitToWidth(); });
  add(t::kFitPage, [this] { view_->fitInView(); });
  bar->addSeparator();
  add(t::kFirstPage, [this] { view_->setCurrentPage(1); });
  // Pages count from 1; the previous and next actions clamp to the first and last page.
  add(t::kPreviousPage, [this] { view_->setCurrentPage(std::max(1, view_->currentPage() - 1)); });
  pageLabel_ = new QLabel(bar);
  pageLabel_->setContentsMargins(8, 0, 8, 0);
  bar->addWidget(pageLabel_);
  add(t::kNextPage,
      [this] { view_->setCurrentPage(std::min(view_->pageCount(), view_->currentPage() + 1)); });
  add(t::kLastPage, [this] { view_->setCurrentPage(view_->pageCount()); });
  bar->addSeparator();
  add(t::kSavePdf, [this] { SavePdf(); });
  add(t::kSaveXlsx, [this] { SaveXlsx(); });
  bar->addSeparator();
  add(t::kClose, [this] { accept(); });
  layout()->addWidget(bar);
}

void ReportPreview::ShowPageNumber() {
  pageLabel_->setText(Text(t::kPageOfPages).arg(view_->currentPage()).arg(view_->pageCount()));
}

void ReportPreview::PageSetup() {
  ReportPage page = report_.page;
  // A cancelled or unchanged set-up leaves the preview as it was, without a repaint.
  if (!RunPageSetup(this, page) || page == report_.page) return;
  report_.page = page;
  ApplyReportPage(*printer_, page);
  view_->updatePreview();
}

void ReportPreview::Print() {
  // Prints the dialog's current copy, so page set-up changes made here are printed.
  const PrintResult result = PrintReportOnDefaultPrinter(report_);
  if (result == PrintResult::Printed) return;
  MessageBoxRequest box;
  box.text = result == PrintResult::NoPrinter ? t::kNoPrinter : t::kPrintFailed;
  box.caption = t::kErrorCaption;
  box.icon = MsgIcon::Error;
  RunMessageBox(this, box);
}

std::string ReportPreview::AskFile(const char* title, const char* filter, const char* extension) {
  std::string name = report_.Variable("Title");
  // Slashes in the title would read as directories, so they become underscores: a title "A/B"
  // suggests "A_B.pdf".
  std::replace(name.begin(), name.end(), '/', '_');
  FileDialogRequest request;
  // Owner 0 leaves the choice of parent to the active window.
  request.owner = 0;
  request.title = title;
  request.filter = filter;
  request.defaultExt = extension;
  request.fileName = (name.empty() ? t::kDefaultFileName : name) + "." + extension;
  // An empty result means the dialog was cancelled, and the callers skip saving on it.
  return ui_.SaveFile(request) ? request.fileName : std::string();
}

void ReportPreview::SaveFailed(const std::string& path) {
  MessageBoxRequest box;
  box.text = t::kCannotSave + path;
  box.caption = t::kErrorCaption;
  box.icon = MsgIcon::Error;
  RunMessageBox(this, box);
}

void ReportPreview::SavePdf() {
  const std::string path = AskFile(t::kSavePdf, t::kPdfFilter, "pdf");
  // The PDF is written with the dialog's current page settings.
  if (!path.empty() && !SaveReportPdf(report_, path, StampNow())) SaveFailed(path);
}

void ReportPreview::SaveXlsx() {
  const std::string path = AskFile(t::kSaveXlsx, t::kXlsxFilter, "xlsx");
  if (!path.empty() && !SaveReportXlsx(report_, path)) SaveFailed(path);
}

}  // namespace zid
