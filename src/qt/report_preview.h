#pragma once
// The report preview: the pages as they will print, with zoom and page moves, page set-up,
// printing on the default printer, and saving as PDF or as a spreadsheet. Its object name
// is "ReportPreview", so that a tour or a test finds it among the top-level widgets.

#include <QDialog>

#include "platform/report.h"

class QLabel;
class QPrintPreviewWidget;
class QPrinter;

namespace zid {

class QtUi;

class ReportPreview : public QDialog {
 public:
  ReportPreview(QtUi& ui, const Report& report, QWidget* parent);
  ~ReportPreview() override;

  int PageCount() const;
  const Report& Shown() const { return report_; }

 private:
  void AddActions();
  void PageSetup();
  void Print();
  void SavePdf();
  void SaveXlsx();
  // The file the user names for the report, or "" when cancelled.
  std::string AskFile(const char* title, const char* filter, const char* extension);
  void SaveFailed(const std::string& path);
  void ShowPageNumber();

  QtUi& ui_;
  Report report_;  // a copy: page set-up changes its paper
  PrintStamp stamp_;
  QPrinter* printer_;
  QPrintPreviewWidget* view_;
  QLabel* pageLabel_;
};

}  // namespace zid
