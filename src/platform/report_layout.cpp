/*
 * Turns a Report into a ReportLayout. First the margins and columns are placed in points. Then
 * every title and cell is broken into lines with a TextMeasure. Last, the rows are dealt onto
 * pages. The page builder and the print paths all read this one result, so the header, title and
 * footer heights used here must match how a page is drawn.
 */
#include "platform/report_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/text_width.h"
#include "platform/utf8.h"

namespace zid {
namespace {

// 72 points per inch over 254 tenths of a millimetre per inch: an A4 width of 2100 becomes about
// 595.3 points.
constexpr double kPointsPerTenthMm = 72.0 / 254.0;
constexpr double kPadX = kReportPadX;
constexpr double kPadY = kReportPadY;
constexpr double kBandGap = kReportBandGap;
constexpr double kSlack = 1e-6;  // rounding of sums of widths

double Points(int tenthsMm) {
  return tenthsMm * kPointsPerTenthMm;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The next unit a line may break around: a run of blanks, a run of other ASCII characters
// (a word), or one other character.
std::string_view NextUnit(std::string_view text, size_t pos) {
  // pos must be inside text. A non-ASCII character is a unit by itself, so a line may break
  // between any two of them.
  size_t end = pos;
  if (IsBlank(text[pos])) {
    while (end < text.size() && IsBlank(text[end])) ++end;
  } else if (static_cast<unsigned char>(text[pos]) < 0x80) {
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80 && !IsBlank(text[end]))
      ++end;
  } else {
    end += DecodeUtf8At(text, pos).length;
  }
  return text.substr(pos, end - pos);
}

// The longest start of `word` that fits `width`, at least one character.
size_t FittingPrefix(std::string_view word, const Font& font, double width,
                     const TextMeasure& measure) {
  // The first character is taken even when it is too wide, so wrapping always moves forward. With
  // width 10 and 5-point characters, "abc" stops at "abc" and returns 2.
  size_t fit = DecodeUtf8At(word, 0).length;
  for (size_t next = fit; next < word.size(); fit = next) {
    next += DecodeUtf8At(word, next).length;
    if (measure.Width(font, word.substr(0, next)) > width + kSlack) break;
  }
  return fit;
}

void WrapParagraph(std::string_view para, const Font& font, double width,
                   const TextMeasure& measure, std::vector<std::string>& lines) {
  std::string line;
  double lineWidth = 0;
  bool wrapped = false;
  // Drops trailing blanks and sets wrapped, so that blanks at the start of the next line are
  // skipped.
  const auto flush = [&] {
    while (!line.empty() && IsBlank(line.back())) line.pop_back();
    lines.push_back(std::move(line));
    line.clear();
    lineWidth = 0;
    wrapped = true;
  };
  size_t pos = 0;
  while (pos < para.size()) {
    const std::string_view unit = NextUnit(para, pos);
    const bool blank = IsBlank(unit.front());
    if (blank && line.empty() && wrapped) {  // no blanks at the start of a wrapped line
      pos += unit.size();
      continue;
    }
    const double w = measure.Width(font, unit);
    // kSlack keeps sums of widths that round just over the width from breaking a line that fits.
    if (lineWidth + w <= width + kSlack) {
      line += unit;
      lineWidth += w;
    } else if (blank) {
      flush();
    } else if (!line.empty()) {
      // The word is retried on an empty line, where only a word wider than the whole line is cut.
      flush();
      continue;  // the unit starts the next line
    } else {
      const size_t fit = FittingPrefix(unit, font, width, measure);
      line.assign(unit.substr(0, fit));
      flush();
      pos += fit;
      continue;
    }
    pos += unit.size();
  }
  // An empty paragraph still yields one empty line, because wrapped stays false.
  if (!line.empty() || !wrapped) lines.push_back(std::move(line));
}

// The column widths in points: the columns' own widths (pixels) or, when the report
// stretches, their shares of the printable width.
std::vector<double> ColumnWidths(const Report& report, double printable) {
  std::vector<double> widths;
  // Widths are in pixels; 0.75 turns them into points, and negative widths count as 0.
  for (const auto& c : report.columns) widths.push_back(std::max(c.width, 0) * 0.75);
  if (!report.stretch || widths.empty()) return widths;
  const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
  // Columns of 64 and 128 over 500 printable points get 166.7 and 333.3. If every width is 0, the
  // columns share the width equally.
  for (double& w : widths) w = total > 0 ? printable * w / total : printable / widths.size();
  return widths;
}

// A cell's lines: wrapped, or one line (clipped when drawn).
std::vector<std::string> CellLines(const Report& report, std::string_view text, const Font& font,
                                   double width, const TextMeasure& measure) {
  if (report.wordWrap) return WrapText(text, font, width, measure);
  std::string line(text);
  // Without wrapping, line feeds become blanks, so the cell stays one line and is clipped when
  // drawn.
  std::replace(line.begin(), line.end(), '\n', ' ');
  return {line};
}

void LayOutCells(const Report& report, const TextMeasure& measure, ReportLayout& l) {
  const size_t columns = report.columns.size();
  for (size_t c = 0; c < columns; ++c) {
    const double inner = l.columnWidth[c] - 2 * kPadX;
    l.titleLines.push_back(
        CellLines(report, report.columns[c].title, report.titleFont, inner, measure));
  }
  // Starts at 1, so the title band keeps one line even when every title is empty or there are no
  // columns.
  int titleLines = 1;
  for (const auto& t : l.titleLines) titleLines = std::max(titleLines, static_cast<int>(t.size()));
  l.titleHeight = titleLines * LineHeight(report.titleFont) + 2 * kPadY;

  l.cellLines.resize(report.rows.size());
  l.rowLines.assign(report.rows.size(), 1);
  for (size_t r = 0; r < report.rows.size(); ++r) {
    const auto& row = report.rows[r];
    auto& cells = l.cellLines[r];
    cells.resize(columns);
    for (size_t c = 0; c < columns; ++c) {
      // A row with fewer texts than columns gets empty cells.
      const std::string_view text = c < row.size() ? std::string_view(row[c]) : "";
      const double inner = l.columnWidth[c] - 2 * kPadX;
      cells[c] = CellLines(report, text, report.cellFont, inner, measure);
      l.rowLines[r] = std::max(l.rowLines[r], static_cast<int>(cells[c].size()));
    }
  }
}

// Whole rows go on a page while they fit; a row taller than a whole page continues on the
// next page line by line, so that nothing is lost.
void Paginate(const Report& report, ReportLayout& l) {
  // This must match where the page items put the first row: header lines, one gap, then the
  // titles.
  const double bodyTop = l.top + BandHeight(report.pageHeader) + kBandGap + l.titleHeight;
  const double bodyBottom = l.bottom - FooterHeight(report);
  const double lineHeight = LineHeight(report.cellFont);
  l.pages.assign(1, {});
  double y = bodyTop;
  for (int r = 0; r < static_cast<int>(l.rowLines.size()); ++r) {
    int first = 0;
    int left = l.rowLines[r];
    while (left > 0) {
      const double h = RowHeight(report, left);
      if (y + h <= bodyBottom + kSlack) {
        l.pages.back().push_back({r, first, left});
        y += h;
        break;
      }
      // The row would fit on a fresh page, so close this page and try again.
      if (!l.pages.back().empty()) {
        l.pages.emplace_back();
        y = bodyTop;
        continue;
      }
      // Here the row is taller than an empty page. With 100 points left, padding 1.5 and
      // 12.5-point lines, (100 - 3) / 12.5 gives 7 lines here, and never fewer than 1.
      const int fit =
          std::clamp(static_cast<int>((bodyBottom - y - 2 * kPadY) / lineHeight), 1, left);
      l.pages.back().push_back({r, first, fit});
      first += fit;
      left -= fit;
      l.pages.emplace_back();
      y = bodyTop;
    }
  }
  // Drops a trailing empty page, yet a report without rows still keeps its one page.
  if (l.pages.size() > 1 && l.pages.back().empty()) l.pages.pop_back();
}

}  // namespace

double FixedPitchMeasure::Width(const Font& font, std::string_view text) const {
  // A 10-point font gives an ASCII character 5 points and any other character 10.
  return static_cast<double>(GbkWidth(text)) * FontPoints(font) / 2;
}

const TextMeasure& FixedPitch() {
  // A function-local static is built once, on first use.
  static const FixedPitchMeasure measure;
  return measure;
}

double FontPoints(const Font& font) {
  // A negative height is pixels: -16 becomes 12 points.
  return font.height < 0 ? -font.height * 0.75 : font.height;
}

double LineHeight(const Font& font) {
  return FontPoints(font) * 1.25;
}

double BandHeight(const std::vector<ReportText>& texts) {
  double h = 0;
  for (const auto& t : texts) h += LineHeight(t.font);
  return h;
}

double FooterHeight(const Report& report) {
  double h = 0;
  for (const auto& t : report.columnFooter) h = std::max(h, LineHeight(t.font));
  return h > 0 ? kBandGap + h : 0;
}

double RowHeight(const Report& report, int lines) {
  return lines * LineHeight(report.cellFont) + 2 * kPadY;
}

std::vector<std::string> WrapText(std::string_view text, const Font& font, double width,
                                  const TextMeasure& measure) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t feed = text.find('\n', start);
    std::string_view para =
        text.substr(start, feed == std::string_view::npos ? feed : feed - start);
    // Drops the '\r' of a CRLF line end.
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    WrapParagraph(para, font, width, measure, lines);
    if (feed == std::string_view::npos) break;
    start = feed + 1;
  }
  return lines;
}

ReportLayout LayOutReport(const Report& report, const TextMeasure& measure) {
  ReportLayout l;
  const ReportPage& p = report.page;
  l.pageWidth = Points(p.width);
  l.pageHeight = Points(p.height);
  l.left = Points(p.marginLeft);
  l.top = Points(p.marginTop);
  l.right = l.pageWidth - Points(p.marginRight);
  l.bottom = l.pageHeight - Points(p.marginBottom);
  l.columnWidth = ColumnWidths(report, l.right - l.left);
  double x = l.left;
  for (double w : l.columnWidth) {
    l.columnLeft.push_back(x);
    x += w;
  }
  // LayOutCells needs columnWidth, and Paginate needs titleHeight and rowLines, so this order is
  // required.
  LayOutCells(report, measure, l);
  Paginate(report, l);
  return l;
}

}  // namespace zid
