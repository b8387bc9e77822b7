#pragma once
// GridCanvas: draws a grid of text cells the way the string and data grids look: fixed
// header rows and fixed columns that stay put while the body scrolls, fixed footer rows at
// the bottom, merged cells, cell colours, grid lines, the current cell and its editor. It
// reads everything from a GridSource and reports clicks; it changes nothing itself.
// Sideways it scrolls by whole columns (the scroll bar counts columns), so no column shows
// in part at the left; a sticky column stays drawn beside the fixed ones while scrolled.

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/string_grid.h"

namespace zid {

// How a cell's text fits its box: whole on one line; narrowed a little (scale below 1);
// wrapped over the lines a tall cell has room for (merged header cells), or cut, the last
// line ending in an ellipsis.
struct TextFit {
  QStringList lines;
  double scale = 1.0;
  bool cut = false;
};
TextFit FitText(const QFontMetrics& fm, const QString& text, QSize box);
void DrawFitted(QPainter& p, const QRect& box, Qt::Alignment align, const TextFit& fit);

class GridSource {
 public:
  virtual ~GridSource() = default;
  virtual int ColCount() const = 0;
  virtual int RowCount() const = 0;
  virtual int FixedRows() const = 0;
  virtual int FixedCols() const = 0;
  virtual int FooterRows() const = 0;
  virtual int ColWidth(int col) const = 0;  // 0: hidden
  virtual int FixedRowHeight() const = 0;
  virtual int BodyRowHeight() const = 0;
  virtual QString Text(int col, int row) const = 0;
  virtual QColor Background(int col, int row) const = 0;
  virtual QColor TextColor() const = 0;
  virtual Qt::Alignment Alignment(int col, int row) const = 0;
  virtual const CellRange* MergeAt(int col, int row) const = 0;
  virtual QColor LineColor() const = 0;
  virtual int LineWidth() const = 0;
  virtual int CurrentCol() const = 0;
  virtual int CurrentRow() const = 0;
  virtual bool RowSelect() const = 0;
  virtual bool Editing() const = 0;
  virtual bool DropDown(int col, int row) const = 0;  // a list to pick from in the cell
  virtual bool ColSizing() const = 0;
  // A body column drawn beside the fixed ones once it has scrolled out of sight (-1: none).
  virtual int StickyCol() const { return -1; }
};

class GridCanvas : public QAbstractScrollArea {
 public:
  GridCanvas(QWidget* parent, const GridSource& source);

  std::function<void(int col, int row)> onClick, onDblClick;
  std::function<void(int col, int row, QPoint globalBelow)> onDropDown;
  std::function<void(int col, int width)> onColumnResized;
  // A double click on a header's right edge: the width that shows the column's texts whole.
  std::function<void(int col, int width)> onColumnFitted;

  // The structure changed (sizes, rows, columns): scroll ranges follow.
  void Relayout();
  void EnsureVisible(int col, int row);
  // The cell under a viewport point, false when none.
  bool CellAt(QPoint p, int& col, int& row) const;
  // A cell's rectangle in viewport coordinates (empty when scrolled out of sight).
  QRect CellRect(int col, int row) const;
  // Opens the drop-down list of the current cell, when it has one.
  void OpenDropDown();
  // The whole text of the cell under a viewport point when the cell shows it cut short
  // (with an ellipsis), else empty: what its tool tip says.
  QString CutText(QPoint p) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void scrollContentsBy(int, int) override { viewport()->update(); }
  bool viewportEvent(QEvent*) override;
  // The current cell is drawn as the focus says.
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void inputMethodEvent(QInputMethodEvent*) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 private:
  int ColX(int col) const;  // viewport x of a column's left edge
  // The visible body columns that scroll, in order; the first of them on view.
  std::vector<int> ScrollCols() const;
  int FirstShownCol() const;
  // Whether the sticky column stands beside the fixed ones (it has scrolled out of sight);
  // where the scrolled columns begin.
  bool StickyShown() const;
  int ScrollLeft() const;
  // The room the scrolled columns have when the first `scrolled` of them are out of sight.
  int ScrollRoom(const std::vector<int>& cols, int scrolled) const;
  // The width that shows every text of a column whole.
  int FittedWidth(int col) const;
  int RowY(int row) const;
  int FixedWidth() const;
  int FixedHeight() const;
  int FooterHeight() const;
  int ResizeEdgeAt(QPoint p) const;  // column whose right edge is under p, or -1
  void DrawCell(QPainter& p, int col, int row, const QRect& r, bool merged) const;
  void DrawWideCurrentCell(QPainter& p) const;
  // Where a cell's text goes inside its rectangle.
  QRect TextRect(const QRect& cell) const;
  // The rectangle of a cell, or of the merged cells it lies in (col, row: their first cell).
  QRect CellArea(int& col, int& row) const;
  QRect DropButtonRect(const QRect& cell) const;

  const GridSource& source_;
  QString preedit_;
  int resizing_ = -1;
  int resizeStartX_ = 0;
  int resizeStartWidth_ = 0;
};

}  // namespace zid
