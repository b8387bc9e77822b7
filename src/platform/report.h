#pragma once
// Report: a printable table with bands, described without any toolkit. Every page has a
// page header (lines above the table), the table's column titles, as many whole rows as fit
// (a row grows with its wrapped text), and a column footer (one line of cells right under
// the page's rows). Band texts name report variables in brackets ("[Title]"); the renderer
// fills Date, Time, Page# and TotalPages# when it prints, the caller sets the others.
// Page geometry is in tenths of a millimetre, as page set-up dialogs give it; report fonts
// have positive heights, in points.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic_controls.h"
#include "platform/graphics.h"

namespace zid {

struct ReportPage {
  int width = 2100;  // A4 portrait
  int height = 2970;
  int marginLeft = 38;
  int marginTop = 38;
  int marginRight = 38;
  int marginBottom = 38;
  bool operator==(const ReportPage&) const = default;
};

// One text of a band, variables in brackets.
struct ReportText {
  std::string text;
  Font font;
  TextAlign align = TextAlign::Left;
};

struct ReportColumn {
  std::string title;
  int width = 64;  // in proportion to the other columns' widths
  TextAlign align = TextAlign::Left;
};

class Report {
 public:
  ReportPage page;
  std::vector<ReportText> pageHeader;    // one line each, at the top of every page
  std::vector<ReportText> columnFooter;  // side by side on one line under each page's rows
  Font titleFont;                        // the column titles
  Font cellFont;
  std::vector<ReportColumn> columns;
  std::vector<std::vector<std::string>> rows;  // the texts as shown, one per column
  bool wordWrap = true;   // long cell texts break into lines; otherwise they are clipped
  bool gridLines = true;  // lines around every title and cell
  bool stretch = true;    // the columns share the printable width in proportion

  void SetVariable(std::string_view name, std::string value);
  // The value of a variable the caller set; "" when it is unset.
  std::string Variable(std::string_view name) const;

 private:
  std::map<std::string, std::string, std::less<>> variables_;
};

// What the renderer knows only when it prints: the moment, and the page being printed.
struct PrintStamp {
  std::string date;  // "2024-03-15"
  std::string time;  // "14:05:09"
};
PrintStamp StampNow();

// `text` with every "[Name]" replaced: Date, Time, Page# and TotalPages# from the stamp and
// the page numbers (1-based), any other name by the report's variable ("" when unset).
// A "[" without a closing "]" stays as it is; values are not expanded again.
std::string ExpandVariables(std::string_view text, const Report& report, const PrintStamp& stamp,
                            int page, int pageCount);

}  // namespace zid
