// What one page of a laid-out report draws, top to bottom: the page header, the column
// titles, the page's rows, the grid lines around them, and the column footer.

#include "platform/report_layout.h"

namespace zid {
namespace {

// Appends the items of one page to the caller's vector. It holds references to the report, the
// layout and the vector, which must outlive it.
class PageBuilder {
 public:
  PageBuilder(const Report& report, const ReportLayout& layout, std::vector<PageItem>& items)
      : report_(report), l_(layout), items_(items) {}

  void Text(double x, double y, double w, double h, std::string text, const Font& font,
            TextAlign align) {
    items_.push_back({PageItem::Kind::Text, x, y, w, h, std::move(text), &font, align});
  }
  void Line(double x1, double y1, double x2, double y2) {
    // A line is stored as its start plus the offset to its end.
    items_.push_back({PageItem::Kind::Line, x1, y1, x2 - x1, y2 - y1, {}, nullptr, {}});
  }

  // One cell's lines from `first`, `count` of them, in the cell whose top is `y`.
  void Cell(size_t col, const std::vector<std::string>& lines, int first, int count, double y,
            const Font& font, TextAlign align) {
    const double lh = LineHeight(font);
    const double x = l_.columnLeft[col] + kReportPadX;
    const double w = l_.columnWidth[col] - 2 * kReportPadX;
    // Stops early when a cell has fewer lines than the slice. Empty lines still take up their
    // height but add no item.
    for (int i = 0; i < count && first + i < static_cast<int>(lines.size()); ++i) {
      if (lines[first + i].empty()) continue;
      Text(x, y + kReportPadY + i * lh, w, lh, lines[first + i], font, align);
    }
  }

  // The column titles and the page's rows from `top`; returns where the table ends.
  double Table(int page, double top) {
    // Collects the y of every horizontal rule: above the titles, under them, and under each slice.
    std::vector<double> rules{top};
    for (size_t c = 0; c < report_.columns.size(); ++c) {
      const auto& lines = l_.titleLines[c];
      // Titles are always centred with all their lines, whatever the column's own alignment.
      Cell(c, lines, 0, static_cast<int>(lines.size()), top, report_.titleFont, TextAlign::Center);
    }
    double y = top + l_.titleHeight;
    rules.push_back(y);
    for (const ReportLayout::Slice& s : l_.pages[static_cast<size_t>(page)]) {
      const auto& cells = l_.cellLines[static_cast<size_t>(s.row)];
      for (size_t c = 0; c < cells.size(); ++c) {
        Cell(c, cells[c], s.firstLine, s.lineCount, y, report_.cellFont, report_.columns[c].align);
      }
      // Advancing by RowHeight of the slice's line count matches what Paginate reserved for it.
      y += RowHeight(report_, s.lineCount);
      rules.push_back(y);
    }
    // GridLines reads front() and back() of the column vectors, so it needs at least one column.
    if (report_.gridLines && !report_.columns.empty()) GridLines(rules);
    return y;
  }

  void GridLines(const std::vector<double>& rules) {
    const double left = l_.columnLeft.front();
    const double right = l_.columnLeft.back() + l_.columnWidth.back();
    for (double y : rules) Line(left, y, right, y);
    // Vertical lines run at each column's left edge and at the right edge, from the first rule to
    // the last.
    for (double x : l_.columnLeft) Line(x, rules.front(), x, rules.back());
    Line(right, rules.front(), right, rules.back());
  }

 private:
  const Report& report_;
  const ReportLayout& l_;
  std::vector<PageItem>& items_;
};

}  // namespace

std::vector<PageItem> PageItems(const Report& report, const ReportLayout& layout, int page,
                                const PrintStamp& stamp) {
  std::vector<PageItem> items;
  // A page outside the layout gives no items.
  if (page < 0 || page >= layout.PageCount()) return items;
  PageBuilder b(report, layout, items);
  const auto expand = [&](const std::string& text) {
    // Page is 0-based here and 1-based in the text, so page 0 prints [Page#] as 1.
    return ExpandVariables(text, report, stamp, page + 1, layout.PageCount());
  };
  const double width = layout.right - layout.left;
  double y = layout.top;
  for (const ReportText& t : report.pageHeader) {
    const double h = LineHeight(t.font);
    b.Text(layout.left, y, width, h, expand(t.text), t.font, t.align);
    y += h;
  }
  // The table starts one band gap below the header lines. This is the same offset Paginate uses
  // for bodyTop, so the rows fit where they were paginated.
  y = b.Table(page, y + kReportBandGap);
  const auto& footer = report.columnFooter;
  if (!footer.empty()) {
    y += kReportBandGap;
    // The footer texts share the printable width equally, whatever the columns: three texts over
    // 500 points get 166.7 each.
    const double cell = width / static_cast<double>(footer.size());
    for (size_t i = 0; i < footer.size(); ++i) {
      const ReportText& t = footer[i];
      b.Text(layout.left + cell * static_cast<double>(i), y, cell, LineHeight(t.font),
             expand(t.text), t.font, t.align);
    }
  }
  return items;
}

}  // namespace zid
