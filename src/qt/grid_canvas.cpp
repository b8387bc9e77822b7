/*
 * Lays out and paints a scrollable grid of text cells read from a GridSource, and turns mouse,
 * tool-tip, focus and input-method events into callbacks without changing the source itself. The
 * geometry helpers (FixedWidth, ScrollCols, ColX, RowY, CellRect) map columns and rows to viewport
 * rectangles from the source's sizes and the two scroll bars, and CellAt inverts that mapping for
 * the mouse handlers. The horizontal bar's value is an index into the scrolling columns, while the
 * vertical bar's value is a pixel offset into the body rows. Relayout must run after sizes or
 * counts change so both ranges match. paintEvent draws band by band, then redraws the current cell
 * wider when its editor or drop button needs it; FitText and DrawFitted decide how each text is
 * narrowed, wrapped or cut.
 */
#include "qt/grid_canvas.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <vector>

namespace zid {
namespace {

// How far a text a little too wide for its cell is narrowed before it is wrapped or cut.
constexpr double kNarrowest = 0.85;

// Greedy line breaks between any two characters (Chinese texts have no spaces to break at).
QStringList WrapAnywhere(const QString& text, const QFontMetrics& fm, int width) {
  QStringList lines;
  QString line;
  for (qsizetype i = 0; i < text.size();) {
    // A surrogate pair is taken as one character so no line breaks inside it; a high surrogate
    // with nothing after it is taken alone.
    const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString ch = text.mid(i, n);
    i += n;
    // A line is closed only when it already holds something, so a character wider than width still
    // gets a line of its own instead of an empty one. With width 20 and characters 8 wide, "abcde"
    // gives "ab", "cd", "e".
    if (!line.isEmpty() && fm.horizontalAdvance(line + ch) > width) {
      lines << line;
      line.clear();
    }
    line += ch;
  }
  if (!line.isEmpty()) lines << line;
  return lines;
}

}  // namespace

// Tries the outcomes in order (one line as is, one line narrowed, wrapped lines, cut lines) and
// returns the first that fits.
TextFit FitText(const QFontMetrics& fm, const QString& text, QSize box) {
  TextFit fit;
  const int wide = fm.horizontalAdvance(text);
  // A box of zero or negative width gives up fitting: the text stays on one line at full scale.
  if (wide <= box.width() || box.width() <= 0) {
    fit.lines << text;
    return fit;
  }
  // Narrowing goes no further than kNarrowest: a 100-pixel text fits an 85-pixel box at scale
  // 0.85, but not an 84-pixel one.
  if (wide * kNarrowest <= box.width()) {
    fit.lines << text;
    fit.scale = static_cast<double>(box.width()) / wide;
    return fit;
  }
  // room counts the whole font lines the box height holds, at least 1; a 40-pixel box with a
  // 15-pixel font gives 2.
  const int room = std::max(1, box.height() / std::max(1, fm.height()));
  if (room > 1) fit.lines = WrapAnywhere(text, fm, box.width());
  if (room > 1 && fit.lines.size() <= room) return fit;
  // Cut: what the lines hold, the last one ending in an ellipsis.
  QStringList kept = fit.lines.mid(0, room - 1);
  // With room lines available, the first room - 1 wrapped lines are kept whole; in a one-line box
  // nothing is kept. Because WrapAnywhere drops no characters, the kept lines' total length marks
  // where the rest of the text starts, and that rest is elided to the box width.
  const QString rest = text.mid(kept.join(QString()).size());
  kept << fm.elidedText(rest, Qt::ElideRight, box.width());
  fit.lines = kept;
  fit.cut = true;
  return fit;
}

// Stacks the lines as one block centred vertically in box; a single line instead uses the whole
// box and relies on AlignVCenter.
void DrawFitted(QPainter& p, const QRect& box, Qt::Alignment align, const TextFit& fit) {
  const int lineHeight = p.fontMetrics().height();
  const int blockHeight = lineHeight * static_cast<int>(fit.lines.size());
  int y = box.top() + (box.height() - blockHeight) / 2;
  if (fit.lines.size() == 1) y = box.top();
  const Qt::Alignment horizontal = align & Qt::AlignHorizontal_Mask;
  for (const QString& line : fit.lines) {
    const QRect lineBox =
        fit.lines.size() == 1 ? box : QRect(box.left(), y, box.width(), lineHeight);
    y += lineHeight;
    // At full scale the caller's horizontal alignment is used. A narrowed line is always drawn
    // left-aligned, since after scaling it fills the box width anyway.
    if (fit.scale >= 1.0) {
      p.drawText(lineBox, static_cast<int>(horizontal | Qt::AlignVCenter | Qt::TextSingleLine),
                 line);
      continue;
    }
    // Narrowed to the cell's width, so the whole text shows.
    p.save();
    // The painter is scaled horizontally about the line's left edge only. The rectangle is widened
    // by 1 / scale so that it spans exactly lineBox's width once scaled, e.g. 85 / 0.85 = 100
    // unscaled pixels.
    p.translate(lineBox.left(), 0);
    p.scale(fit.scale, 1);
    p.drawText(QRectF(0, lineBox.top(), lineBox.width() / fit.scale, lineBox.height()),
               static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), line);
    // Restoring keeps the translation and scale from reaching the next line or cell.
    p.restore();
  }
}

GridCanvas::GridCanvas(QWidget* parent, const GridSource& source)
    : QAbstractScrollArea(parent), source_(source) {
  // Strong focus lets keys and the input method reach the grid; the input-method attribute is
  // required before inputMethodEvent and inputMethodQuery are used.
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  // Tracking lets mouseMoveEvent run with no button held, so the resize cursor can follow the
  // pointer over header edges.
  viewport()->setMouseTracking(true);
  setFrameShape(QFrame::StyledPanel);
}

int GridCanvas::FixedWidth() const {
  // Fixed columns are counted only up to ColCount, so a FixedCols larger than the grid is harmless
  // here.
  int w = 0;
  for (int c = 0; c < std::min(source_.FixedCols(), source_.ColCount()); ++c) {
    w += source_.ColWidth(c);
  }
  return w;
}

int GridCanvas::FixedHeight() const {
  // All fixed rows share one height.
  return std::min(source_.FixedRows(), source_.RowCount()) * source_.FixedRowHeight();
}

int GridCanvas::FooterHeight() const {
  // Footer rows use the body row height.
  return source_.FooterRows() * source_.BodyRowHeight();
}

std::vector<int> GridCanvas::ScrollCols() const {
  std::vector<int> cols;
  for (int c = std::max(0, source_.FixedCols()); c < source_.ColCount(); ++c) {
    // Columns with width 0 or less are left out, so each step of the horizontal bar moves a
    // visible column.
    if (source_.ColWidth(c) > 0) cols.push_back(c);
  }
  return cols;
}

int GridCanvas::FirstShownCol() const {
  const std::vector<int> cols = ScrollCols();
  if (cols.empty()) return source_.ColCount();
  // The bar value is clamped so that a value left over after columns were hidden or removed still
  // names a column. With no scrolling columns at all, ColCount is returned, which lies past every
  // column.
  const int at = std::clamp(horizontalScrollBar()->value(), 0, static_cast<int>(cols.size()) - 1);
  return cols[static_cast<size_t>(at)];
}

bool GridCanvas::StickyShown() const {
  const int sticky = source_.StickyCol();
  // The sticky column stands beside the fixed ones only when it is a visible body column left of
  // the first shown one, i.e. scrolled off.
  return sticky >= source_.FixedCols() && sticky < source_.ColCount() &&
         source_.ColWidth(sticky) > 0 && sticky < FirstShownCol();
}

int GridCanvas::ScrollLeft() const {
  return FixedWidth() + (StickyShown() ? source_.ColWidth(source_.StickyCol()) : 0);
}

int GridCanvas::ScrollRoom(const std::vector<int>& cols, int scrolled) const {
  // The room starts as the viewport width minus the fixed columns. The sticky column's width is
  // taken off once it is among the scrolled-off columns, because it then occupies the strip beside
  // the fixed columns.
  int room = viewport()->width() - FixedWidth();
  const int sticky = source_.StickyCol();
  for (int i = 0; i < scrolled && i < static_cast<int>(cols.size()); ++i) {
    if (cols[static_cast<size_t>(i)] == sticky) room -= source_.ColWidth(sticky);
  }
  return room;
}

int GridCanvas::ColX(int col) const {
  const int fc = source_.FixedCols();
  int x = 0;
  if (col < fc) {
    // Fixed columns are measured from the left edge, hidden ones adding 0.
    for (int c = 0; c < col; ++c) x += source_.ColWidth(c);
    return x;
  }
  if (col == source_.StickyCol() && StickyShown()) return FixedWidth();
  const int first = FirstShownCol();
  x = ScrollLeft();
  // Other columns are measured from ScrollLeft, forward for columns right of the first shown one
  // and backward for those left of it. The backward case gives a negative or overlapping x, which
  // clipping and CellAt's checks then hide.
  for (int c = first; c < col; ++c) x += source_.ColWidth(c);
  for (int c = col; c < first; ++c) x -= source_.ColWidth(c);
  return x;
}

int GridCanvas::RowY(int row) const {
  const int fr = source_.FixedRows();
  const int firstFooter = source_.RowCount() - source_.FooterRows();
  // Header rows start at the top; footer rows are anchored to the viewport bottom whatever the
  // scroll position.
  if (row < fr) return row * source_.FixedRowHeight();
  if (row >= firstFooter) {
    return viewport()->height() - FooterHeight() + (row - firstFooter) * source_.BodyRowHeight();
  }
  // Body rows shift up by the vertical bar's pixel value.
  return FixedHeight() + (row - fr) * source_.BodyRowHeight() - verticalScrollBar()->value();
}

QRect GridCanvas::CellRect(int col, int row) const {
  // Out-of-range cells give an empty QRect, which callers test with isEmpty.
  if (col < 0 || row < 0 || col >= source_.ColCount() || row >= source_.RowCount()) return {};
  const int h = row < source_.FixedRows() ? source_.FixedRowHeight() : source_.BodyRowHeight();
  return QRect(ColX(col), RowY(row), source_.ColWidth(col), h);
}

void GridCanvas::Relayout() {
  const int fr = source_.FixedRows();
  const int bodyRows = std::max(0, source_.RowCount() - fr - source_.FooterRows());
  const int bodyHeight = bodyRows * source_.BodyRowHeight();
  // visibleH is the height left between header and footer for body rows.
  const int visibleH = viewport()->height() - FixedHeight() - FooterHeight();
  // The scroll bar counts columns: it ends where the last columns fit.
  const std::vector<int> cols = ScrollCols();
  const int n = static_cast<int>(cols.size());
  int last = 0, rest = 0;
  for (int c : cols) rest += source_.ColWidth(c);
  // last becomes the fewest leading scrolling columns to hide so that all the rest fit, and it is
  // used as the bar's maximum. For a room of 300 and widths 100, 150 and 120, the total of 370
  // exceeds 300; hiding the first leaves 270, so last is 1.
  while (last < n && rest > ScrollRoom(cols, last)) {
    rest -= source_.ColWidth(cols[static_cast<size_t>(last)]);
    ++last;
  }
  int page = 0;
  // page counts the leading columns that fit with nothing scrolled, at least 1 for the page step:
  // 300 - 100 - 150 leaves 50, and the next 120 overshoots, so page is 2.
  for (int room = ScrollRoom(cols, 0); page < n; ++page) {
    room -= source_.ColWidth(cols[static_cast<size_t>(page)]);
    if (room < 0) break;
  }
  horizontalScrollBar()->setRange(0, last);
  horizontalScrollBar()->setPageStep(std::max(1, page));
  horizontalScrollBar()->setSingleStep(1);
  // The vertical range is in pixels and drops to 0 when the body fits.
  verticalScrollBar()->setRange(0, std::max(0, bodyHeight - visibleH));
  verticalScrollBar()->setPageStep(std::max(1, visibleH));
  verticalScrollBar()->setSingleStep(std::max(1, source_.BodyRowHeight()));
  // Repaints even when the ranges did not change, since sizes or texts may have.
  viewport()->update();
}

void GridCanvas::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  // A new viewport size changes the room for both columns and body rows, so the ranges are
  // recomputed.
  Relayout();
}

void GridCanvas::EnsureVisible(int col, int row) {
  const int fr = source_.FixedRows(), fc = source_.FixedCols();
  const int firstFooter = source_.RowCount() - source_.FooterRows();
  // Only body rows scroll; header and footer rows are always on view.
  if (row >= fr && row < firstFooter) {
    const int top = (row - fr) * source_.BodyRowHeight();
    const int visibleH = viewport()->height() - FixedHeight() - FooterHeight();
    QScrollBar* v = verticalScrollBar();
    // A row above the view is brought to the top, and one below it to the bottom. With 20-pixel
    // rows, a visible height of 100 and a value of 0, body row 7 (top 140) sets the value to 60.
    if (top < v->value()) v->setValue(top);
    if (top + source_.BodyRowHeight() > v->value() + visibleH) {
      v->setValue(top + source_.BodyRowHeight() - visibleH);
    }
  }
  const std::vector<int> cols = ScrollCols();
  const auto at = std::find(cols.begin(), cols.end(), col);
  // The sticky column standing beside the fixed ones is in view: a click on it never
  // scrolls the prices away.
  if (col >= fc && at != cols.end() && !(col == source_.StickyCol() && StickyShown())) {
    const int k = static_cast<int>(at - cols.begin());
    QScrollBar* h = horizontalScrollBar();
    // v starts at the current first column but not past k, so a target left of the view becomes
    // the first shown column.
    int v = std::min(h->value(), k);
    const auto width = [&](int from) {
      int w = 0;
      for (int i = from; i <= k; ++i) w += source_.ColWidth(cols[static_cast<size_t>(i)]);
      return w;
    };
    while (v < k && width(v) > ScrollRoom(cols, v)) ++v;
    h->setValue(v);
  }
  viewport()->update();
}

bool GridCanvas::CellAt(QPoint p, int& col, int& row) const {
  const int fr = source_.FixedRows();
  const int firstFooter = source_.RowCount() - source_.FooterRows();
  const int vh = viewport()->height();
  row = -1;
  // The row is found by band: header rows from the top, footer rows from the viewport bottom, and
  // otherwise body rows from the scroll offset.
  if (p.y() < FixedHeight()) {
    row = p.y() / std::max(1, source_.FixedRowHeight());
  } else if (p.y() >= vh - FooterHeight() && source_.FooterRows() > 0) {
    row = firstFooter + (p.y() - (vh - FooterHeight())) / std::max(1, source_.BodyRowHeight());
  } else {
    const int y = p.y() - FixedHeight() + verticalScrollBar()->value();
    row = fr + y / std::max(1, source_.BodyRowHeight());
    // A point in the gap below the last body row and above the footer maps to no cell.
    if (row >= firstFooter) return false;
  }
  if (row < 0 || row >= source_.RowCount()) return false;
  for (int c = 0; c < source_.ColCount(); ++c) {
    const int w = source_.ColWidth(c);
    if (w <= 0) continue;
    const int x = ColX(c);
    const bool fixedCol = c < source_.FixedCols();
    const bool sticky = c == source_.StickyCol() && StickyShown();
    // A scrolled-off column whose right edge lies at or left of ScrollLeft is skipped, so it
    // cannot catch clicks on the fixed or sticky columns drawn over that spot.
    if (!fixedCol && !sticky && x + w <= ScrollLeft()) continue;  // scrolled out of sight
    if (p.x() >= x && p.x() < x + w) {
      col = c;
      return true;
    }
  }
  return false;
}

QRect GridCanvas::DropButtonRect(const QRect& cell) const {
  // A 15-pixel strip at the cell's right edge, inset one pixel top and bottom.
  return QRect(cell.right() - 15, cell.top() + 1, 15, cell.height() - 2);
}

QRect GridCanvas::TextRect(const QRect& cell) const {
  // As the classic grids draw: two pixels in from the cell's edges, lines excluded.
  const int lw = source_.LineWidth();
  // The right and bottom edges also lose the line width, since DrawCell draws the grid lines
  // there.
  return cell.adjusted(2, 0, -2 - lw, -lw);
}

void GridCanvas::DrawCell(QPainter& p, int col, int row, const QRect& r, bool) const {
  const int firstFooter = source_.RowCount() - source_.FooterRows();
  // Footer rows count as fixed: neither the current-cell highlight nor row selection ever marks a
  // fixed cell.
  const bool fixed = row < source_.FixedRows() || col < source_.FixedCols() || row >= firstFooter;
  const bool current = col == source_.CurrentCol() && row == source_.CurrentRow() && !fixed;
  const bool editing = current && source_.Editing();
  QColor back = source_.Background(col, row);
  QColor ink = source_.TextColor();
  const bool rowSelected = source_.RowSelect() && row == source_.CurrentRow() && !fixed;
  if (editing) {
    back = Qt::white;
  } else if (rowSelected || (current && hasFocus())) {
    // The focused grid shows where its keys act; a whole-row grid always shows its row.
    back = palette().color(QPalette::Highlight);
    ink = palette().color(QPalette::HighlightedText);
  }
  p.fillRect(r, back);
  const int lw = source_.LineWidth();
  // Only the right and bottom lines are drawn; the cells to the left and above supply the others.
  if (lw > 0) {
    p.setPen(QPen(source_.LineColor(), lw));
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  }
  // Only the current cell gets its drop button.
  const bool dropButton = current && source_.DropDown(col, row);
  QRect textRect = TextRect(r);
  if (dropButton) textRect.setRight(DropButtonRect(r).left() - 2);  // the text beside it
  const Qt::Alignment align = source_.Alignment(col, row);
  const QString text = source_.Text(col, row);
  p.setPen(ink);
  if (editing) {
    p.drawText(textRect, static_cast<int>(align | Qt::TextSingleLine), text);  // as typed
  } else {
    DrawFitted(p, textRect, align, FitText(p.fontMetrics(), text, textRect.size()));
  }
  if (dropButton) {
    const QRect b = DropButtonRect(r);
    p.fillRect(b, QColor(230, 230, 230));
    p.setPen(QColor(120, 120, 120));
    p.drawRect(b.adjusted(0, 0, -1, -1));
    const QPoint c = b.center();
    p.setBrush(QColor(60, 60, 60));
    p.drawPolygon(QPolygon(
        {QPoint(c.x() - 3, c.y() - 1), QPoint(c.x() + 3, c.y() - 1), QPoint(c.x(), c.y() + 2)}));
    p.setBrush(Qt::NoBrush);
  }
  // The caret or focus frame appears only on the current cell of the focused grid.
  if (!current || !hasFocus()) return;
  if (editing) {
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(r.adjusted(0, 0, -1 - lw, -1 - lw));
    const int w = p.fontMetrics().horizontalAdvance(text);
    // The caret x assumes the text ends at the alignment's edge: at the right edge when
    // right-aligned, half its width past the centre when centred, otherwise its width after the
    // left edge.
    int x = align & Qt::AlignRight ? textRect.right() : textRect.left() + w;
    if (align & Qt::AlignHCenter) x = textRect.center().x() + w / 2;
    // Unfinished input-method text is drawn underlined where the caret would be, and the caret
    // moves past it.
    if (!preedit_.isEmpty()) {
      const int pw = p.fontMetrics().horizontalAdvance(preedit_);
      QFont f = p.font();
      f.setUnderline(true);
      p.save();
      p.setFont(f);
      p.drawText(QRect(x, textRect.top(), pw + 2, textRect.height()), Qt::AlignVCenter, preedit_);
      p.restore();
      x += pw;
    }
    p.drawLine(x + 1, r.top() + 3, x + 1, r.bottom() - 3 - lw);
  } else {
    QPen dots(ink, 1, Qt::DotLine);
    p.setPen(dots);
    p.drawRect(r.adjusted(1, 1, -2 - lw, -2 - lw));
  }
}

void GridCanvas::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.setFont(font());
  const int vw = viewport()->width(), vh = viewport()->height();
  // The whole viewport is cleared first, so the area past the last row or column shows the Base
  // colour.
  p.fillRect(QRect(0, 0, vw, vh), palette().color(QPalette::Base));
  const int rows = source_.RowCount(), cols = source_.ColCount();
  const int fr = std::min(source_.FixedRows(), rows), fc = std::min(source_.FixedCols(), cols);
  // firstFooter is never below fr, so the header and footer bands cannot overlap when FooterRows
  // is too large.
  const int firstFooter = std::max(fr, rows - source_.FooterRows());
  const int fixedW = FixedWidth(), fixedH = FixedHeight(), footH = FooterHeight();

  // Body rows on screen.
  const int bodyH = std::max(1, source_.BodyRowHeight());
  // The first body row comes from the pixel offset, and one extra row is added at the end for a
  // row cut at the bottom edge. With 20-pixel rows and a value of 45, the first is fr + 2, which
  // starts 5 pixels above the view.
  const int firstBody = fr + verticalScrollBar()->value() / bodyH;
  const int lastBody = std::min(firstFooter - 1, firstBody + (vh - fixedH) / bodyH + 1);

  struct Band {
    int from, to;  // rows [from, to]
    QRect clipY;
  };
  // Each band is clipped to its own strip, so a body row half under the header or footer is cut
  // off at that strip's edge.
  const Band bands[] = {{firstBody, lastBody, QRect(0, fixedH, vw, vh - fixedH - footH)},
                        {0, fr - 1, QRect(0, 0, vw, fixedH)},
                        {firstFooter, rows - 1, QRect(0, vh - footH, vw, footH)}};
  // The scrolled columns, the fixed ones, and the sticky one beside them.
  const int scrollLeft = ScrollLeft();
  const int sticky = StickyShown() ? source_.StickyCol() : -1;
  struct ColGroup {
    int from, to;
    QRect clipX;
  };
  // The scrolling group is clipped from ScrollLeft, so columns left of the first shown one cannot
  // paint under the fixed or sticky columns. A sticky entry of -1 is skipped by the c0 < 0 test.
  const ColGroup colGroups[] = {{fc, cols - 1, QRect(scrollLeft, 0, vw, vh)},
                                {0, fc - 1, QRect(0, 0, fixedW, vh)},
                                {sticky, sticky, QRect(fixedW, 0, scrollLeft - fixedW, vh)}};
  for (const Band& band : bands) {
    for (const auto& [c0, c1, clipX] : colGroups) {
      if (c0 < 0 || c1 < c0) continue;
      const QRect clip = band.clipY.intersected(clipX);
      if (clip.isEmpty()) continue;
      p.setClipRect(clip);
      // drawn keeps a merged range from being painted once for each of its cells. It is reset for
      // each band and group, so a merge spanning groups is drawn once in each, within that clip.
      std::vector<const CellRange*> drawn;
      for (int row = band.from; row <= band.to; ++row) {
        for (int col = c0; col <= c1; ++col) {
          if (source_.ColWidth(col) <= 0) continue;
          QRect r = CellRect(col, row);
          if (r.right() < clip.left() || r.left() > clip.right()) continue;
          const CellRange* m = source_.MergeAt(col, row);
          if (m && (m->cols > 1 || m->rows > 1)) {
            if (std::find(drawn.begin(), drawn.end(), m) != drawn.end()) continue;
            drawn.push_back(m);
            int first = col, top = row;
            // The merge is drawn from its first cell over its whole area, even when that cell lies
            // outside the band; the clip confines it.
            r = CellArea(first, top);
            DrawCell(p, first, top, r, true);
            continue;
          }
          DrawCell(p, col, row, r, false);
        }
      }
    }
  }
  // Drawn last so that it lies over its right neighbours.
  DrawWideCurrentCell(p);
}

// An editor, or a list cell's drop button, is at least as wide as its text: the current
// cell is drawn again over its right neighbours when its own width would cut the text.
void GridCanvas::DrawWideCurrentCell(QPainter& p) const {
  const int col = source_.CurrentCol(), row = source_.CurrentRow();
  if (col < 0 || row < 0 || col >= source_.ColCount() || row >= source_.RowCount()) return;
  const bool dropDown = source_.DropDown(col, row);
  // Widening is needed only for a drop-down cell or a focused editor.
  if (!dropDown && !(source_.Editing() && hasFocus())) return;
  QRect r = CellRect(col, row);
  // The text width plus TextRect's padding (2 + 2 + line width), 2 more, and 17 for the 15-pixel
  // button with its 2-pixel gap. A 60-pixel text with a 1-pixel line and a button needs 84.
  const int needed = fontMetrics().horizontalAdvance(source_.Text(col, row)) + 4 +
                     source_.LineWidth() + 2 + (dropDown ? 17 : 0);
  if (r.isEmpty() || needed <= r.width()) return;
  r.setWidth(needed);
  // Clipped to the body area right of the fixed columns (or right of the sticky strip) so the
  // widened cell never covers headers, footers or fixed columns.
  const int left = col == source_.StickyCol() && StickyShown() ? FixedWidth() : ScrollLeft();
  p.setClipRect(QRect(left, FixedHeight(), viewport()->width() - left,
                      viewport()->height() - FixedHeight() - FooterHeight()));
  DrawCell(p, col, row, r, false);
}

int GridCanvas::ResizeEdgeAt(QPoint p) const {
  // Edges are grabbed only in the header rows, and only when the source allows sizing.
  if (!source_.ColSizing() || p.y() >= FixedHeight()) return -1;
  for (int c = 0; c < source_.ColCount(); ++c) {
    const int w = source_.ColWidth(c);
    if (w <= 0) continue;
    // Within 3 pixels of a right edge; when edges are that close, the lower column index wins.
    if (std::abs(p.x() - (ColX(c) + w)) <= 3) return c;
  }
  return -1;
}

void GridCanvas::mousePressEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  if (e->button() != Qt::LeftButton) return;
  // An edge grab takes precedence over a cell click and starts a drag from this x and width.
  if (const int edge = ResizeEdgeAt(pos); edge >= 0) {
    resizing_ = edge;
    resizeStartX_ = pos.x();
    resizeStartWidth_ = source_.ColWidth(edge);
    return;
  }
  int col = 0, row = 0;
  if (!CellAt(pos, col, row)) return;
  // The button reacts only on the current cell; a press on another cell's button area goes to
  // onClick.
  const bool onDropButton = col == source_.CurrentCol() && row == source_.CurrentRow() &&
                            source_.DropDown(col, row) &&
                            DropButtonRect(CellRect(col, row)).contains(pos);
  if (onDropButton) {
    OpenDropDown();
  } else if (onClick) {
    onClick(col, row);
  }
}

void GridCanvas::OpenDropDown() {
  const int col = source_.CurrentCol(), row = source_.CurrentRow();
  if (!onDropDown || !source_.DropDown(col, row)) return;
  const QRect r = CellRect(col, row);
  // The list is placed at the cell's bottom-left in global coordinates.
  onDropDown(col, row, viewport()->mapToGlobal(r.bottomLeft()));
}

void GridCanvas::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  if (resizing_ >= 0) {
    // The width follows the pointer from the drag start and never drops below 4. The canvas stores
    // no width of its own, so the change shows once the source reports it.
    const int width = std::max(4, resizeStartWidth_ + pos.x() - resizeStartX_);
    if (onColumnResized) onColumnResized(resizing_, width);
    return;
  }
  viewport()->setCursor(ResizeEdgeAt(pos) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void GridCanvas::mouseReleaseEvent(QMouseEvent*) {
  // Ends any column drag.
  resizing_ = -1;
}

void GridCanvas::mouseDoubleClickEvent(QMouseEvent* e) {
  if (const int edge = ResizeEdgeAt(e->position().toPoint());
      edge >= 0 && e->button() == Qt::LeftButton) {
    // No drag continues from this double click.
    resizing_ = -1;
    if (onColumnFitted) onColumnFitted(edge, FittedWidth(edge));
    return;
  }
  int col = 0, row = 0;
  if (e->button() == Qt::LeftButton && CellAt(e->position().toPoint(), col, row) && onDblClick) {
    onDblClick(col, row);
  }
}

int GridCanvas::FittedWidth(int col) const {
  // Cells merged across columns are the business of the columns together; the widest
  // text of the column's own cells decides, as drawn (two pixels in, the line after).
  constexpr int kRowsMeasured = 5000;
  const QFontMetrics fm = fontMetrics();
  int widest = 0;
  const int rows = std::min(source_.RowCount(), kRowsMeasured);
  for (int row = 0; row < rows; ++row) {
    const CellRange* m = source_.MergeAt(col, row);
    if (m && m->cols > 1) continue;
    widest = std::max(widest, fm.horizontalAdvance(source_.Text(col, row)));
  }
  // Uses the same padding as DrawWideCurrentCell without the button, with at least 8: a widest
  // text of 50 and a 1-pixel line give 57.
  return std::max(8, widest + 4 + source_.LineWidth() + 2);
}

QRect GridCanvas::CellArea(int& col, int& row) const {
  const CellRange* m = source_.MergeAt(col, row);
  if (!m || (m->cols <= 1 && m->rows <= 1)) return CellRect(col, row);
  // col and row are rewritten to the merge's first cell, where callers read its text.
  col = m->col;
  row = m->row;
  return QRect(CellRect(m->col, m->row).topLeft(),
               CellRect(m->col + m->cols - 1, m->row + m->rows - 1).bottomRight());
}

QString GridCanvas::CutText(QPoint p) const {
  int col = 0, row = 0;
  if (!CellAt(p, col, row)) return {};
  const QRect area = CellArea(col, row);
  const QString text = source_.Text(col, row);
  // The same merged area, TextRect and fitting as painting are used, so a tool tip appears exactly
  // for a cell that is drawn cut.
  return FitText(fontMetrics(), text, TextRect(area).size()).cut ? text : QString();
}

bool GridCanvas::viewportEvent(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return QAbstractScrollArea::viewportEvent(e);
  // A cell cut short by its width shows its whole text under the pointer.
  auto* help = static_cast<QHelpEvent*>(e);
  const QString text = CutText(help->pos());
  if (text.isEmpty()) {
    QToolTip::hideText();
    // Tool-tip events are consumed here either way; an empty result hides any tip that is still
    // shown.
    e->ignore();
  } else {
    QToolTip::showText(help->globalPos(), text, viewport());
  }
  return true;
}

void GridCanvas::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  // Repaints so the highlight and focus frame follow the focus.
  viewport()->update();
}

void GridCanvas::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  viewport()->update();
}

void GridCanvas::inputMethodEvent(QInputMethodEvent* e) {
  // Only the preedit string is kept, for DrawCell to show after the caret.
  preedit_ = e->preeditString();
  viewport()->update();
  e->accept();
}

QVariant GridCanvas::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
      const QRect r = CellRect(source_.CurrentCol(), source_.CurrentRow());
      // Mapped from viewport coordinates to the widget's own coordinates, so the input method's
      // window lines up with the current cell.
      return QRect(viewport()->mapTo(this, r.topLeft()), r.size());
    }
    case Qt::ImFont: return font();
    case Qt::ImSurroundingText: return source_.Text(source_.CurrentCol(), source_.CurrentRow());
    case Qt::ImCursorPosition:
      // The cursor is reported at the end of the text, where DrawCell draws the caret.
      return static_cast<int>(source_.Text(source_.CurrentCol(), source_.CurrentRow()).size());
    default: return QAbstractScrollArea::inputMethodQuery(query);
  }
}

}  // namespace zid
