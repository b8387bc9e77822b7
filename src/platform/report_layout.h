#pragma once
// Laying a report out on its pages, without a toolkit: where the columns go, how each cell's
// text breaks into lines, which rows land on which page, and what each page draws. Every
// renderer prints from this one layout, so a page count a script reads is the page count
// the printer prints. All positions are in points from the page's top-left corner.

#include <string>
#include <string_view>
#include <vector>

#include "platform/report.h"

namespace zid {

// Spacing, in points: text to cell border (left and right, above and below), and the gap
// between the page header, the table and the column footer.
inline constexpr double kReportPadX = 2.0;
inline constexpr double kReportPadY = 1.5;
inline constexpr double kReportBandGap = 4.0;

// The width of a text on one line, in points.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual double Width(const Font& font, std::string_view text) const = 0;
};

// 宋体 and 黑体 are fixed-pitch: an ASCII character takes half the font's size, any other
// character the whole size (the GBK width of the text). Reports are laid out with this.
class FixedPitchMeasure final : public TextMeasure {
 public:
  double Width(const Font& font, std::string_view text) const override;
};
const TextMeasure& FixedPitch();

// A report font's size in points (a positive height is points, a negative one pixels).
double FontPoints(const Font& font);
// The height of one line of text in that font.
double LineHeight(const Font& font);

// Heights of the bands: the page header's lines; the column footer's line with the gap
// above it (0 without a footer); a table row of `lines` lines.
double BandHeight(const std::vector<ReportText>& texts);
double FooterHeight(const Report& report);
double RowHeight(const Report& report, int lines);

// `text` broken into lines no wider than `width`: at line feeds, at blanks between words,
// and between any two Chinese characters; a word wider than a line breaks where it must.
// Blanks at a break are dropped. An empty text is one empty line.
std::vector<std::string> WrapText(std::string_view text, const Font& font, double width,
                                  const TextMeasure& measure);

struct ReportLayout {
  // A piece of a row on a page: all its lines unless the row is taller than a whole page.
  struct Slice {
    int row = 0;
    int firstLine = 0;
    int lineCount = 0;
  };

  double pageWidth = 0;
  double pageHeight = 0;
  double left = 0, top = 0, right = 0, bottom = 0;  // the printable area
  std::vector<double> columnLeft, columnWidth;
  std::vector<std::vector<std::string>> titleLines;  // per column
  double titleHeight = 0;
  std::vector<std::vector<std::vector<std::string>>> cellLines;  // [row][column] lines
  std::vector<int> rowLines;                                     // lines of the tallest cell
  std::vector<std::vector<Slice>> pages;                         // at least one page

  int PageCount() const { return static_cast<int>(pages.size()); }
};

ReportLayout LayOutReport(const Report& report, const TextMeasure& measure = FixedPitch());

// What a page draws: texts in boxes (one line each) and lines.
struct PageItem {
  enum class Kind { Text, Line };
  Kind kind = Kind::Text;
  double x = 0, y = 0, w = 0, h = 0;  // a text's box; a line from (x, y) to (x + w, y + h)
  std::string text;
  const Font* font = nullptr;  // the report's font of a text
  TextAlign align = TextAlign::Left;
};

// The items of page `page` (0-based) with the variables filled in.
std::vector<PageItem> PageItems(const Report& report, const ReportLayout& layout, int page,
                                const PrintStamp& stamp);

}  // namespace zid
