#pragma once
// StringGrid: a grid of text cells with column items, fixed header rows and columns,
// merged header cells, an optional fixed footer row and cell colours, emulating the
// component headlessly: a current cell, in-place editing of it, Enter moving right,
// arrow keys, and the events KeyDown, KeyPress, CanEditCell, CellChanging, RowChanging,
// Click.
//
// Cells are addressed (col, row), column first, as the windows write them; row 0 is the
// first header row. Each row keeps its texts in one vector, so inserting and removing
// rows moves row handles only. Renderers get coarse notifications: Cells (row, col; -1
// for all), RowsInserted/RowsRemoved (first row, count), Layout, Current and Editing; a
// BeginUpdate/EndUpdate bracket turns a bulk fill into one Layout notification.
//
// Editing: typing a character on an editable current cell opens the editor with that
// character replacing the text (F2 or Backspace keep the text); later characters are
// appended and written to the cell at once. Enter closes the editor and, with
// AdvanceOnEnter, moves right (past the row's end to the next row's first body column).
// Home and End go to the first and last visible body column. A drop-down list cell takes
// no typing: a typed digit n chooses item n, another character the first item it begins.
// Esc closes the editor and restores the text it had when it opened. Arrow keys close
// the editor and move. A cell is editable when the grid has editing on, is not
// read-only, the cell is a body cell, its column has an editor and is not read-only, and
// OnCanEditCell agrees. Every move of the current cell, by the user or by code, asks
// OnRowChanging (when the row differs) and then OnCellChanging; either may refuse it, and
// an error raised there refuses it as well.

#include <functional>
#include <string>
#include <vector>

#include "platform/basic_controls.h"
#include "platform/control.h"

namespace zid {

enum class EditorKind { None, Plain, ComboList, Spin, CheckBox };

struct GridColumn {
  std::string header = {};
  int width = 64;
  TextAlign alignment = TextAlign::Left;
  EditorKind editor = EditorKind::Plain;
  std::vector<std::string> comboItems = {};
  bool readOnly = false;
  bool visible = true;
  int tag = 0;  // chooser flag: non-zero means never offered in the column chooser
  Color color = clDefault;
};

struct CellRange {
  int col = 0;
  int row = 0;
  int cols = 1;
  int rows = 1;
  bool Contains(int c, int r) const {
    return c >= col && c < col + cols && r >= row && r < row + rows;
  }
  bool operator==(const CellRange&) const = default;
};

enum class ScrollBars { None, Horizontal, Vertical, Both };

class StringGrid : public Control {
 public:
  StringGrid(std::string name, int colCount = 5, int rowCount = 5);
  const char* Kind() const override { return "StringGrid"; }
  bool CanFocus() const override { return true; }

  // Size and fixed parts.
  int ColCount() const { return static_cast<int>(columns_.size()); }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  void SetColCount(int n);
  void SetRowCount(int n);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int n);
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int n);
  int FixedFooters() const { return fixedFooters_; }  // fixed rows at the bottom
  void SetFixedFooters(int n);
  int FirstBodyRow() const { return fixedRows_; }
  int LastBodyRow() const { return RowCount() - fixedFooters_ - 1; }
  bool IsFixedCell(int col, int row) const;

  // Column items. The header is also the text of row 0.
  const GridColumn& Column(int col) const { return columns_.at(static_cast<size_t>(col)); }
  void SetColumn(int col, GridColumn column);
  void SetColumnHeader(int col, std::string header);
  void SetColumnVisible(int col, bool visible);
  void SetColumnWidth(int col, int width);
  void SetColumnReadOnly(int col, bool readOnly);
  void SetColumnTag(int col, int tag);

  // Cells. Reading outside the grid gives "", writing outside it is ignored.
  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, std::string text);
  const std::vector<std::string>& RowCells(int row) const;
  void SetRowCells(int row, std::vector<std::string> cells);
  // Empties every cell of rows [from, to].
  void ClearRows(int from, int to);
  void InsertRows(int at, int count = 1);
  void RemoveRows(int at, int count = 1);
  void BeginUpdate() { ++updating_; }
  void EndUpdate();

  // Colours: a cell's own colour, else its row's, else the fixed/footer colour for fixed
  // cells, else the column's, else the grid's.
  void SetCellColor(int col, int row, Color c);
  void SetRowColor(int row, Color c);
  Color CellColor(int col, int row) const;
  Color FixedColor() const { return fixedColor_; }
  void SetFixedColor(Color c) { Assign(fixedColor_, c, Prop::Style); }
  Color FooterColor() const { return footerColor_; }
  void SetFooterColor(Color c) { Assign(footerColor_, c, Prop::Style); }
  Color GridLineColor() const { return gridLineColor_; }
  void SetGridLineColor(Color c) { Assign(gridLineColor_, c, Prop::Style); }
  int GridLineWidth() const { return gridLineWidth_; }
  void SetGridLineWidth(int w) { Assign(gridLineWidth_, w, Prop::Style); }
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int h) { Assign(defaultRowHeight_, h, Prop::Layout); }
  // Which scroll bars show; without a horizontal one the grid still follows the current cell.
  ScrollBars GetScrollBars() const { return scrollBars_; }
  void SetScrollBars(ScrollBars s) { Assign(scrollBars_, s, Prop::Style); }
  // A body column that stays in view beside the fixed columns once the grid has scrolled
  // past it (-1: none): the name of what the row stands for.
  int StickyCol() const { return stickyCol_; }
  void SetStickyCol(int col) { Assign(stickyCol_, col, Prop::Layout); }
  int FixedRowHeight() const { return fixedRowHeight_; }
  void SetFixedRowHeight(int h) { Assign(fixedRowHeight_, h, Prop::Layout); }

  // Merged cells (header cells): the range is drawn as one cell showing its top-left text.
  void MergeCells(int col, int row, int cols, int rows);
  void ClearMerges();
  const std::vector<CellRange>& Merges() const { return merges_; }
  const CellRange* MergeAt(int col, int row) const;

  // Options.
  bool EditingOn() const { return editingOn_; }
  void SetEditingOn(bool v) { editingOn_ = v; }
  bool AdvanceOnEnter() const { return advanceOnEnter_; }
  void SetAdvanceOnEnter(bool v) { advanceOnEnter_ = v; }
  bool RangeSelect() const { return rangeSelect_; }
  void SetRangeSelect(bool v) { rangeSelect_ = v; }
  bool ColSizing() const { return colSizing_; }
  void SetColSizing(bool v) { colSizing_ = v; }

  // Current cell. SetCurrent raises the changing events unless told not to; false when
  // refused or outside the body.
  int Col() const { return col_; }
  int Row() const { return row_; }
  bool SetCurrent(int col, int row, bool raiseEvents = true);
  bool SetCol(int col) { return SetCurrent(col, row_); }
  bool SetRow(int row) { return SetCurrent(col_, row); }

  // In-place editor.
  bool Editing() const { return editing_; }
  bool CanEdit(int col, int row) const;
  bool ShowEditor();    // opens it on the current cell when editable
  void HideEditor();    // closes it, keeping the text
  void CancelEditor();  // closes it, restoring the text
  EditorKind CurrentEditor() const;

  // Events (grid, row, col order as the windows' handlers take them).
  std::function<void(StringGrid&, int row, int col, bool& canEdit)> OnCanEditCell;
  std::function<void(StringGrid&, int oldRow, int oldCol, int newRow, int newCol, bool& allow)>
      OnCellChanging;
  std::function<void(StringGrid&, int oldRow, int newRow, bool& allow)> OnRowChanging;
  // The current row changed (by the user or by code), after the move.
  std::function<void(StringGrid&, int row)> OnRowChanged;
  // A cell's text changed through the editor.
  std::function<void(StringGrid&, int row, int col)> OnCellEdited;
  // An item was chosen in a drop-down list cell.
  std::function<void(StringGrid&, int row, int col, int itemIndex)> OnComboChange;

  // User actions: a click on a cell (focus, move, OnClick); choosing an item of the
  // current cell's drop-down list.
  virtual bool UserClickCell(int col, int row);
  virtual bool UserChooseItem(std::string_view item);

 protected:
  void DefaultKeyDown(KeyCode& key, ShiftState shift) override;
  void DefaultKeyPress(char32_t ch) override;
  bool WantsKey(KeyCode) const override { return true; }
  // After the grid has moved for an arrow key from column `fromCol` (extensions adjust the
  // move here).
  virtual void AfterArrowKey(KeyCode key, int fromCol) {
    (void)key;
    (void)fromCol;
  }
  bool MoveBy(int dCol, int dRow);

 private:
  struct RowData {
    std::vector<std::string> cells;
    Color color = clDefault;
    std::vector<Color> cellColors;  // empty until a cell gets its own colour
  };
  bool InBody(int col, int row) const;
  void CellNotify(int row, int col);
  void LayoutNotify();
  void EditCell(std::string text);
  void Advance();
  void ChooseByKey(char32_t ch);

  std::vector<GridColumn> columns_;
  std::vector<RowData> rows_;
  std::vector<CellRange> merges_;
  int fixedRows_ = 1;
  int fixedCols_ = 1;
  int fixedFooters_ = 0;
  int col_ = 1;
  int row_ = 1;
  bool editing_ = false;
  std::string editorOriginal_;
  int updating_ = 0;
  bool dirty_ = false;
  bool editingOn_ = false;
  bool advanceOnEnter_ = false;
  bool rangeSelect_ = false;
  bool colSizing_ = false;
  Color fixedColor_ = clBtnFace;
  Color footerColor_ = clBtnFace;
  Color gridLineColor_ = clSilver;
  int gridLineWidth_ = 1;
  ScrollBars scrollBars_ = ScrollBars::Both;
  int defaultRowHeight_ = 24;
  int fixedRowHeight_ = 24;
  int stickyCol_ = -1;
};

}  // namespace zid
