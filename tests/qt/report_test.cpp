// Reports on paper: a policy grid of 120 rows printed to PDF and read back with pdftotext,
// the preview window, printing without a printer, and the spreadsheet export.

#include <QAction>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "grids/db_grid.h"
#include "platform/client_data_set.h"
#include "platform/data_set_source.h"
#include "platform/grid_report.h"
#include "platform/report_layout.h"
#include "qt/report_painter.h"
#include "qt/report_preview.h"
#include "qt/report_xlsx.h"
#include "qt_fixture.h"

namespace zid {
namespace {

// Writes the prefix and a four-digit, zero-padded number. For example, Code("P", 7) gives "P0007".
// The 16-byte buffer holds a one-letter prefix and any row number this file uses, 1 to 120.
std::string Code(const char* prefix, int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s%04d", prefix, i);
  return buf;
}

// What a program prints, or "" when it cannot run.
std::string Output(const std::string& command) {
  // Stays empty when popen fails. The exit status from pclose is not checked, so a command that
  // runs but prints nothing also gives "".
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    ::pclose(pipe);
  }
  return out;
}

// Drops spaces, tabs and line ends, so text that pdftotext spreads over columns can be matched as
// one run. For example, "打印日期: 2024-03-15" becomes "打印日期:2024-03-15".
std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') out += c;
  }
  return out;
}

// `token` stands in `text` as a whole (no digit right after it).
bool HasToken(const std::string& text, const std::string& token) {
  // A match followed by a digit does not count, and the search goes on from the next character.
  // For example, "P0012" inside "P00123" is skipped.
  for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + 1)) {
    const size_t end = at + token.size();
    if (end == text.size() || !std::isdigit(static_cast<unsigned char>(text[end]))) return true;
  }
  return false;
}

// A policy tab: the rows a policy's query found, in a data grid with float fields "0.00".
// Every fifth goods name is long enough to wrap; each name ends with the row's mark.
class ReportOnPaper : public QtTest {
 protected:
  // Builds the data set with 120 rows. Row i gets code P plus i padded to four digits, cost i ×
  // 1.005 and price i × 1.2. Row 2 therefore costs 2.01 and row 120 sells at 144.0.
  ReportOnPaper() {
    ds.AddField("f_spbm", FieldType::Text, 13);
    ds.AddField("f_spmc", FieldType::Text, 120);
    ds.AddField("f_bmbm", FieldType::Text, 10);
    ds.AddField("f_jj", FieldType::Float);
    ds.AddField("f_xsdj", FieldType::Float);
    ds.CreateDataSet();
    for (int i = 1; i <= 120; ++i) {
      // When i is a multiple of 5 (5, 10, …), the row gets the long name; every other row gets a
      // short one. Both kinds end with the row's Z mark, which the PDF test uses to find the end
      // of a wrapped name.
      const std::string name = i % 5 == 0
                                   ? "进口特级冷榨初榨橄榄油礼盒装五升家庭实惠组合" + Code("Z", i)
                                   : "商品" + std::to_string(i) + " " + Code("Z", i);
      ds.AppendRecord({Code("P", i), name, "0101", i * 1.005, i * 1.2});
    }
    source = std::make_unique<DataSetSource>(ds);
    // Float fields are shown with two decimals. This is where "2.01" and "144.00" in the checks
    // come from.
    source->SetFloatDecimals(2);
    grid.SetDataSource(source.get());
    grid.AddColumn("f_spbm", "商品编码", 90);
    grid.AddColumn("f_spmc", "商品名称", 160);
    grid.AddColumn("f_bmbm", "部门编码", 60);
    grid.AddColumn("f_jj", "进价", 60).alignment = TextAlign::Right;
    grid.AddColumn("f_xsdj", "售价", 60).alignment = TextAlign::Right;
    // The report is made from the set-up grid. Its Title variable must appear on every PDF page,
    // in spreadsheet cell A1 and in the preview's window title.
    report = GridReport(grid);
    report.SetVariable("Title", "1负毛利商品");
  }
  // Detaches the grid from the source in the destructor body, before any member is destroyed.
  ~ReportOnPaper() override { grid.SetDataSource(nullptr); }

  ClientDataSet ds;
  std::unique_ptr<DataSetSource> source;
  TAdvDBGridEh grid{"dgd0"};
  Report report;
};

TEST_F(ReportOnPaper, PdfPagesCarryTitleFooterAndPageNumbersAndNoRowIsCut) {
  const std::string pdf = (dir_ / "policy.pdf").string();
  // A fixed date and time are passed so the footer text can be matched exactly.
  ASSERT_TRUE(SaveReportPdf(report, pdf, {"2024-03-15", "10:20:30"}));
  if (const char* folder = std::getenv("ZID_SHOT_DIR")) {
    std::filesystem::copy_file(pdf, std::filesystem::path(folder) / "report.pdf",
                               std::filesystem::copy_options::overwrite_existing);
  }
  // pdftotext -layout ends each page with a form feed. Empty output means the tool is missing or
  // could not read the file.
  const std::string text = Output("pdftotext -layout -enc UTF-8 '" + pdf + "' -");
  ASSERT_FALSE(text.empty()) << "pdftotext (poppler-utils) could not read " << pdf;
  std::vector<std::string> pages;
  std::stringstream split(text);
  for (std::string page; std::getline(split, page, '\f');) pages.push_back(page);
  // The piece after the last form feed is dropped when it is blank, so the page list lines up with
  // the layout's count.
  if (!pages.empty() && WithoutBlanks(pages.back()).empty()) pages.pop_back();

  const int count = LayOutReport(report).PageCount();
  // At least three pages, so page numbering and page breaks are really tested.
  ASSERT_GE(count, 3);
  ASSERT_EQ(static_cast<int>(pages.size()), count);
  for (int p = 1; p <= count; ++p) {
    SCOPED_TRACE("page " + std::to_string(p));
    const std::string squeezed = WithoutBlanks(pages[static_cast<size_t>(p - 1)]);
    // Every page needs the title, the column heading, the footer fields and its own page number.
    // For example, page 2 of 3 must hold "页数:第2页/共3页".
    for (const std::string& part :
         {std::string("1负毛利商品"), std::string("商品编码"), std::string("打印日期:2024-03-15"),
          std::string("打印时间:10:20:30"), std::string("操作员:"),
          "页数:第" + std::to_string(p) + "页/共" + std::to_string(count) + "页"}) {
      EXPECT_NE(squeezed.find(part), std::string::npos) << part;
    }
  }
  // Each row on one page, its first cell and the end of its wrapped name together, in order.
  size_t last = 0;
  // Each row's code must appear on exactly one page, with its Z mark on that same page, so a
  // wrapped name is never split across pages. The page numbers must also never go down, so rows
  // keep their order.
  for (int i = 1; i <= 120; ++i) {
    SCOPED_TRACE(Code("P", i));
    std::vector<size_t> on;
    for (size_t p = 0; p < pages.size(); ++p) {
      if (HasToken(pages[p], Code("P", i))) on.push_back(p);
    }
    ASSERT_EQ(on.size(), 1u);
    EXPECT_TRUE(HasToken(pages[on[0]], Code("Z", i)));
    EXPECT_GE(on[0], last);
    last = on[0];
  }
  // Page one must show row 2's cost, 2 × 1.005, with two decimals.
  EXPECT_NE(pages[0].find("2.01"), std::string::npos) << "2 x 1.005 shown as 0.00 rounds it";
}

TEST_F(ReportOnPaper, PreviewShowsEveryPageWithChineseChromeAndCanBeCaptured) {
  int seen = 0;
  // The hook gets the preview window while it is shown. Since seen must be 1 after PreviewReport
  // returns, the hook runs exactly once during that call.
  ui.SetReportPreviewHook([&](QWidget& window) {
    ++seen;
    auto* preview = dynamic_cast<ReportPreview*>(&window);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(window.objectName(), "ReportPreview");
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("打印预览 - 1负毛利商品"));
    EXPECT_EQ(preview->PageCount(), LayOutReport(report).PageCount());
    const auto* bar = window.findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    int actions = 0;
    for (QAction* a : bar->actions()) {
      if (a->isSeparator() || a->text().isEmpty()) continue;
      ++actions;
      const QString caption = a->text();
      // Each labelled action needs at least one character at or above U+4E00, the start of the CJK
      // Unified Ideographs block.
      EXPECT_TRUE(std::any_of(caption.begin(), caption.end(), [](QChar c) {
        return c.unicode() >= 0x4E00;
      })) << caption.toStdString();
    }
    EXPECT_GE(actions, 12);
    window.resize(1000, 820);  // the whole tool bar, whatever the screen
    Settle();
    const QImage shot = window.grab().toImage();
    EXPECT_GT(shot.width(), 400);
    if (const char* folder = std::getenv("ZID_SHOT_DIR")) {
      shot.save(QString::fromUtf8(folder) + "/report-preview.png");
    }
    // The hook closes the window itself, because no one else is there to close it.
    window.close();
  });
  ui.PreviewReport(report, 0);
  ui.SetReportPreviewHook(nullptr);
  EXPECT_EQ(seen, 1);
}

TEST_F(ReportOnPaper, PageSetUpTurnsThePaperAndLaysThePagesOutAgain) {
  // The copy has width greater than height (a landscape page) and a left margin of 100. Its page
  // count must differ from the portrait one, so a fresh layout can be told apart.
  Report across = report;
  across.page.width = 2970;
  across.page.height = 2100;
  across.page.marginLeft = 100;
  const int acrossPages = LayOutReport(across).PageCount();
  ASSERT_NE(acrossPages, LayOutReport(report).PageCount());
  ui.SetReportPreviewHook([&](QWidget& window) {
    auto& preview = dynamic_cast<ReportPreview&>(window);
    QAction* setup = nullptr;
    for (QAction* a : window.findChild<QToolBar*>()->actions()) {
      if (a->text() == QString::fromUtf8("页面设置")) setup = a;
    }
    ASSERT_NE(setup, nullptr);
    // The page setup dialog is modal, so its answers are queued before trigger() starts that
    // dialog's loop.
    Later([] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      for (auto* b : dialog->findChildren<QRadioButton*>()) {
        if (b->text() == QString::fromUtf8("横向")) b->click();
      }
      // Setting 10 here must give marginLeft 100, or the page comparison below fails.
      dialog->findChildren<QDoubleSpinBox*>()[2]->setValue(10);  // 上, 下, 左, 右
      for (auto* b : dialog->findChildren<QPushButton*>()) {
        if (b->text() == QString::fromUtf8("确定")) b->click();
      }
    });
    setup->trigger();
    // After OK, the preview must show the new page and recount its pages.
    EXPECT_EQ(preview.Shown().page, across.page);
    EXPECT_EQ(preview.PageCount(), acrossPages);
    window.close();
  });
  ui.PreviewReport(report, 0);
  ui.SetReportPreviewHook(nullptr);
}

TEST_F(ReportOnPaper, PrintingWithoutAPrinterSaysSoAndPrintsNothing) {
  // Skipped on a machine with a default printer, since the NoPrinter answer cannot happen there.
  if (HasDefaultPrinter()) GTEST_SKIP() << "this machine has a printer";
  EXPECT_EQ(ui.PrintReport(report), PrintResult::NoPrinter);
}

TEST_F(ReportOnPaper, SpreadsheetHoldsTitleColumnTitlesAndTheShownTexts) {
  const std::string xlsx = (dir_ / "policy.xlsx").string();
  ASSERT_TRUE(SaveReportXlsx(report, xlsx));
  // The cells as "A1=text" lines, read with Python's zip and XML readers.
  const std::string script = (dir_ / "cells.py").string();
  // The script uses every cell value as an index into the shared strings. So the checks only pass
  // when cells hold shown texts such as "144.00", not raw numbers.
  std::ofstream(script) << R"py(import re, sys, zipfile
from xml.etree import ElementTree as ET
ns = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
z = zipfile.ZipFile(sys.argv[1])
shared = [si.findtext("m:t", "", ns) for si in ET.fromstring(z.read("xl/sharedStrings.xml")).findall("m:si", ns)]
for c in ET.fromstring(z.read("xl/worksheets/sheet1.xml")).iter("{%s}c" % ns["m"]):
    v = c.findtext("m:v", None, ns)
    print(c.get("r") + "=" + (shared[int(v)] if v is not None else ""))
)py";
  const std::string cells = Output("/usr/bin/python3 '" + script + "' '" + xlsx + "'");
  // Row 1 holds the title, row 2 the headings, and data starts at row 3. D4 is row 2's cost; E122
  // is row 120's price, 120 × 1.2.
  for (const char* line : {"A1=1负毛利商品\n", "A2=商品编码\n", "E2=售价\n", "A3=P0001\n",
                           "D4=2.01\n", "E122=144.00\n"}) {
    EXPECT_NE(cells.find(line), std::string::npos) << line << " in\n" << cells.substr(0, 400);
  }
  EXPECT_EQ(cells.find("A123="), std::string::npos) << "120 rows under two heading rows";

  // Saving into a folder that does not exist must fail and leave no file behind.
  const std::string nowhere = (dir_ / "missing" / "x.xlsx").string();
  EXPECT_FALSE(SaveReportXlsx(report, nowhere));
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

}  // namespace
}  // namespace zid
