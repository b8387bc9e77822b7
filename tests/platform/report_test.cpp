// The report engine without a toolkit: line breaking, page breaking, what each page draws,
// the report of a data grid, and what the scripted interface records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/client_data_set.h"
#include "platform/data_set_source.h"
#include "platform/grid_report.h"
#include "platform/report_layout.h"
#include "platform/scripted_ui.h"

namespace zid {
namespace {

// Builds a font of the given point height with every other member left at its default.
Font Points(int points) {
  Font f;
  f.height = points;
  return f;
}

// "abc def" is seven characters, 35 points, so it fits at 35 but not at 34.9. "abcdefghij" at 20
// points breaks inside the word every four characters. Chinese text breaks between any two
// characters, and "单价12.50元" at 40 breaks before the number because 55 points will not fit.
TEST(ReportWrap, BreaksAtBlanksBetweenChineseCharactersAndInsideLongWords) {
  // 10 point: an ASCII character is 5 points wide, a Chinese one 10.
  struct Case {
    const char* text;
    double width;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", 50, {""}},
      {"abc def", 20, {"abc", "def"}},
      {"abc def", 34.9, {"abc", "def"}},
      {"abc def", 35, {"abc def"}},
      {"限时限量定价单", 30, {"限时限", "量定价", "单"}},
      {"abcdefghij", 20, {"abcd", "efgh", "ij"}},
      {"ab   cd ef", 20, {"ab", "cd", "ef"}},  // no blanks at either end of a wrapped line
      {"  ab", 50, {"  ab"}},                  // a paragraph's own indent stays
      {"a\nb\r\n\nc", 50, {"a", "b", "", "c"}},
      {"单价12.50元", 40, {"单价", "12.50元"}},  // a number is a word
      {"限", 3, {"限"}},                         // a character wider than the line still takes one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapText(c.text, Points(10), c.width, FixedPitch()), c.lines)
        << c.text << " in " << c.width;
  }
}

// Each bracketed name is replaced once and the result is not scanned again, so the Title value's
// own [Date] stays literal. An unknown name such as Oper becomes empty, an unclosed bracket stays
// as typed, and "[]" is a name with no value.
TEST(ReportVariables, FillsNamesInBracketsOnce) {
  Report r;
  r.SetVariable("Title", "策略[Date]");
  const PrintStamp stamp{"2024-03-15", "09:05:00"};
  struct Case {
    const char* text;
    const char* expanded;
  };
  for (const Case& c : std::vector<Case>{
           {"[Title]", "策略[Date]"},
           {"打印日期:[Date] [Time]", "打印日期:2024-03-15 09:05:00"},
           {"第[Page#]页/共[TotalPages#]页", "第2页/共7页"},
           {"操 作 员:[Oper]", "操 作 员:"},
           {"a[b", "a[b"},
           {"[]x]", "x]"},
       }) {
    // The last two arguments give the page number and the page count that [Page#] and
    // [TotalPages#] show.
    EXPECT_EQ(ExpandVariables(c.text, r, stamp, 2, 7), c.expanded) << c.text;
  }
}

// A report of `rows` rows on pages that hold few rows, so that page breaks are easy to see.
class Pagination : public ::testing::Test {
 protected:
  Pagination() {
    report.page = {1000, 1000, 38, 38, 38, 38};
    report.pageHeader = {{"[Title]", Points(22), TextAlign::Center}};
    report.columnFooter = {{"第[Page#]页/共[TotalPages#]页", Points(9), TextAlign::Left}};
    report.titleFont = report.cellFont = Points(9);
    report.columns = {{"编码", 1, TextAlign::Left}, {"名称", 3, TextAlign::Left}};
  }
  // The usable height of a page's rows.
  double Body(const ReportLayout& l) const {
    // Starts from the bottom edge less the footer. It then takes away the top edge, the
    // page-header band, the gap after it and the column titles; the rows of a page must fit in
    // what is left.
    return l.bottom - FooterHeight(report) -
           (l.top + BandHeight(report.pageHeader) + kReportBandGap + l.titleHeight);
  }
  Report report;
};

TEST_F(Pagination, RowsOfEveryHeightStayWholeAndInOrder) {
  for (int i = 0; i < 60; ++i) {
    // Every seventh name wraps onto several lines.
    report.rows.push_back({std::to_string(i), std::string(i % 7 == 0 ? 120 : 4, 'x')});
  }
  const ReportLayout l = LayOutReport(report);
  ASSERT_GT(l.PageCount(), 2);
  int next = 0;
  for (const auto& page : l.pages) {
    ASSERT_FALSE(page.empty());
    double used = 0;
    for (const auto& s : page) {
      EXPECT_EQ(s.row, next++);
      EXPECT_EQ(s.firstLine, 0);
      EXPECT_EQ(s.lineCount, l.rowLines[static_cast<size_t>(s.row)]);
      used += RowHeight(report, s.lineCount);
    }
    // The 1e-6 allows for rounding in the summed heights.
    EXPECT_LE(used, Body(l) + 1e-6);
  }
  EXPECT_EQ(next, 60);
  EXPECT_GT(l.rowLines[0], 2);
  // A page ends only where the next row would not fit.
  for (size_t p = 0; p + 1 < l.pages.size(); ++p) {
    double used = 0;
    for (const auto& s : l.pages[p]) used += RowHeight(report, s.lineCount);
    // The next page's first row would have overflowed this one, so no page ends early.
    const auto& first = l.pages[p + 1].front();
    EXPECT_GT(used + RowHeight(report, first.lineCount), Body(l));
  }
}

// A row taller than a page is cut into slices across pages. Each slice's firstLine continues where
// the previous slice stopped, and together the slices cover all of the row's lines.
TEST_F(Pagination, RowTallerThanAPageContinuesOnTheNextAndLosesNoLine) {
  report.rows = {{"1", "short"}, {"2", std::string(3000, 'y')}, {"3", "after"}};
  const ReportLayout l = LayOutReport(report);
  ASSERT_GE(l.PageCount(), 3);
  std::vector<ReportLayout::Slice> slices;
  for (const auto& page : l.pages) slices.insert(slices.end(), page.begin(), page.end());
  int lines = 0;
  for (const auto& s : slices) {
    if (s.row != 1) continue;
    EXPECT_EQ(s.firstLine, lines);
    lines += s.lineCount;
  }
  EXPECT_EQ(lines, l.rowLines[1]);
  EXPECT_EQ(slices.front().row, 0);
  EXPECT_EQ(slices.back().row, 2);
}

// With no rows the single page still draws its header, column titles and footer. The header is
// empty because Title is unset, and the footer reads page 1 of 1.
TEST_F(Pagination, EmptyReportIsOnePageWithItsBands) {
  const ReportLayout l = LayOutReport(report);
  ASSERT_EQ(l.PageCount(), 1);
  const auto items = PageItems(report, l, 0, {});
  std::vector<std::string> texts;
  for (const auto& i : items) {
    if (i.kind == PageItem::Kind::Text) texts.push_back(i.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"", "编码", "名称", "第1页/共1页"}));
}

TEST_F(Pagination, EveryPageDrawsHeaderTitlesRowsLinesAndFooter) {
  report.SetVariable("Title", "负毛利");
  for (int i = 0; i < 40; ++i) report.rows.push_back({std::to_string(i), "名" + std::to_string(i)});
  const ReportLayout l = LayOutReport(report);
  ASSERT_GT(l.PageCount(), 1);
  int nextRow = 0;
  for (int p = 0; p < l.PageCount(); ++p) {
    const auto items = PageItems(report, l, p, {"2024-03-15", "10:00:00"});
    std::vector<std::string> texts;
    int lines = 0;
    double lowest = 0;
    for (const auto& i : items) {
      lowest = std::max(lowest, i.y + i.h);
      if (i.kind == PageItem::Kind::Line) ++lines;
      if (i.kind == PageItem::Kind::Text) texts.push_back(i.text);
    }
    const size_t rows = l.pages[static_cast<size_t>(p)].size();
    // Each page's texts are the header, two column titles, two cells per row and the footer.
    // texts[3] is therefore the first row's code.
    ASSERT_EQ(texts.size(), 1 + 2 + 2 * rows + 1);
    EXPECT_EQ(texts.front(), "负毛利");
    EXPECT_EQ(texts[1], "编码");
    EXPECT_EQ(texts[3], std::to_string(nextRow));
    EXPECT_EQ(texts.back(),
              "第" + std::to_string(p + 1) + "页/共" + std::to_string(l.PageCount()) + "页");
    // Rules above and below the titles and under each row; three column borders.
    EXPECT_EQ(lines, static_cast<int>(rows) + 2 + 3);
    // Nothing drawn reaches below the page's bottom edge.
    EXPECT_LE(lowest, l.bottom + 1e-6);
    nextRow += static_cast<int>(rows);
  }
  EXPECT_EQ(nextRow, 40);
}

// The report takes only the visible columns, in grid order, with the cell texts the grid shows.
// The float column uses the source's two decimals, so 2.675 rounds to 2.68 and a null float is
// empty.
TEST(GridReport, ShowsTheVisibleColumnsAndTheTextsTheGridShows) {
  ClientDataSet ds;
  ds.AddField("f_spbm", FieldType::Text);
  ds.AddField("f_nbbm", FieldType::Text);
  ds.AddField("f_jj", FieldType::Float);
  ds.CreateDataSet();
  ds.AppendRecord({"0001", "hidden", 2.675});
  ds.AppendRecord({"0002", "hidden", Variant()});
  ds.AppendRecord({"0003", "hidden", 10.0});
  DataSetSource source(ds);
  source.SetFloatDecimals(2);
  DataGrid grid("dg");
  grid.SetDataSource(&source);
  grid.AddColumn("f_spbm", "商品编码", 80);
  grid.AddColumn("f_nbbm", "内部编码", 80);
  grid.AddColumn("f_jj", "进价", 40).alignment = TextAlign::Right;
  grid.SetColumnVisible(1, false);

  const Report r = GridReport(grid);
  ASSERT_EQ(r.columns.size(), 2u);
  EXPECT_EQ(r.columns[0].title, "商品编码");
  EXPECT_EQ(r.columns[1].title, "进价");
  EXPECT_EQ(r.columns[1].align, TextAlign::Right);
  EXPECT_EQ(r.rows, (std::vector<std::vector<std::string>>{
                        {"0001", "2.68"}, {"0002", ""}, {"0003", "10.00"}}));
  EXPECT_EQ(r.page, ReportPage{});
  EXPECT_EQ(r.page.width, 2100);
  EXPECT_EQ(r.page.marginTop, 38);
  ASSERT_EQ(r.pageHeader.size(), 2u);
  EXPECT_EQ(r.pageHeader[0].font.name, "黑体");
  EXPECT_EQ(r.pageHeader[0].font.height, 22);
  // Columns share the printable width in proportion to their widths.
  const ReportLayout l = LayOutReport(r);
  // Widths 80 and 40 give a 2:1 split.
  EXPECT_NEAR(l.columnWidth[0], 2 * l.columnWidth[1], 1e-9);
  EXPECT_NEAR(l.columnWidth[0] + l.columnWidth[1], l.right - l.left, 1e-9);

  // With -1 the cell text is no longer cut to a fixed count, so 2.675 comes back whole.
  source.SetFloatDecimals(-1);
  EXPECT_EQ(grid.CellText(0, 2), "2.675");
}

// ScriptedUi records each report it prints or previews, together with the page count LayOutReport
// gives. A print answered with NoPrinter adds no record. 200 one-line rows make more than one
// page.
TEST(ScriptedReports, RecordsPrintsAndPreviewsWithTheirPageCounts) {
  ScriptedUi ui;
  Report r;
  r.columns = {{"a", 1, TextAlign::Left}};
  for (int i = 0; i < 200; ++i) r.rows.push_back({"row"});
  r.SetVariable("Title", "T");
  EXPECT_EQ(ui.PrintReport(r), PrintResult::Printed);
  ui.PreviewReport(r, 0);
  ui.SetPrintResult(PrintResult::NoPrinter);
  EXPECT_EQ(ui.PrintReport(r), PrintResult::NoPrinter);
  ASSERT_EQ(ui.Reports().size(), 2u);  // the print that could not happen made nothing
  EXPECT_TRUE(ui.Reports()[0].printed);
  EXPECT_FALSE(ui.Reports()[1].printed);
  EXPECT_EQ(ui.Reports()[1].report.Variable("Title"), "T");
  EXPECT_EQ(ui.Reports()[1].pages, LayOutReport(r).PageCount());
  EXPECT_GT(ui.Reports()[1].pages, 1);
}

}  // namespace
}  // namespace zid
