/*
 * Implements the grid. Each row owns one cell vector sized to the column count. Mutators report
 * through CellNotify or LayoutNotify; while a BeginUpdate bracket is open these only set dirty_,
 * and the outermost EndUpdate turns that into one Layout notification. Key and user actions move
 * the current cell through SetCurrent, which raises the changing events. Editing runs as
 * ShowEditor, then EditCell writes, then HideEditor or CancelEditor.
 */
#include "platform/string_grid.h"

#include <algorithm>

namespace zid {
namespace {
// Out-of-range reads return these by reference, so they need static storage that outlives every
// caller.
const std::string kEmpty;
const std::vector<std::string> kNoCells;
}  // namespace

// Negative counts become 0, and every row gets one cell per column.
StringGrid::StringGrid(std::string name, int colCount, int rowCount) : Control(std::move(name)) {
  columns_.resize(static_cast<size_t>(std::max(0, colCount)));
  rows_.resize(static_cast<size_t>(std::max(0, rowCount)));
  for (auto& r : rows_) r.cells.resize(columns_.size());
}

void StringGrid::LayoutNotify() {
  if (updating_ > 0) {
    dirty_ = true;
  } else {
    Notify(Prop::Layout);
  }
}

// Inside an update bracket the row and column detail is dropped; EndUpdate reports a whole Layout
// instead.
void StringGrid::CellNotify(int row, int col) {
  if (updating_ > 0) {
    dirty_ = true;
  } else {
    Notify(Prop::Cells, row, col);
  }
}

// Only the outermost EndUpdate notifies, and only when something changed. For example, Begin,
// Begin, SetCell, End, End notifies only on the second End. An unmatched EndUpdate does nothing.
void StringGrid::EndUpdate() {
  if (updating_ > 0 && --updating_ == 0 && dirty_) {
    dirty_ = false;
    Notify(Prop::Layout);
  }
}

void StringGrid::SetColCount(int n) {
  n = std::max(0, n);
  if (n == ColCount()) return;
  columns_.resize(static_cast<size_t>(n));
  for (auto& r : rows_) {
    r.cells.resize(static_cast<size_t>(n));
    // Colour vectors are resized only when they exist, which keeps them empty until a cell gets
    // its own colour.
    if (!r.cellColors.empty()) r.cellColors.resize(static_cast<size_t>(n), clDefault);
  }
  // Merges reaching past the new last column are dropped. For example, with n = 3, a merge at col
  // 1 with cols 3 ends at 4 > 3 and goes.
  std::erase_if(merges_, [n](const CellRange& m) { return m.col + m.cols > n; });
  // Keeps col_ in [fixedCols_, max(fixedCols_, n-1)]. For example, with fixedCols_ 1, n = 3 and
  // col_ 5, col_ becomes 2.
  col_ = std::min(std::max(col_, fixedCols_), std::max(fixedCols_, n - 1));
  LayoutNotify();
}

// Growing or shrinking happens at the end through InsertRows or RemoveRows, so their cursor
// adjustments and notifications apply.
void StringGrid::SetRowCount(int n) {
  n = std::max(0, n);
  const int old = RowCount();
  if (n > old) {
    InsertRows(old, n - old);
  } else if (n < old) {
    RemoveRows(n, old - n);
  }
}

void StringGrid::SetFixedRows(int n) {
  fixedRows_ = std::max(0, n);
  // Only the lower bound of the current row is enforced here.
  if (row_ < fixedRows_) row_ = fixedRows_;
  LayoutNotify();
}

void StringGrid::SetFixedCols(int n) {
  fixedCols_ = std::max(0, n);
  if (col_ < fixedCols_) col_ = fixedCols_;
  LayoutNotify();
}

void StringGrid::SetFixedFooters(int n) {
  fixedFooters_ = std::max(0, n);
  LayoutNotify();
}

bool StringGrid::IsFixedCell(int col, int row) const {
  // Rows after LastBodyRow are footer rows, so they count as fixed.
  return col < fixedCols_ || row < fixedRows_ || row > LastBodyRow();
}

bool StringGrid::InBody(int col, int row) const {
  return col >= fixedCols_ && col < ColCount() && row >= fixedRows_ && row <= LastBodyRow();
}

void StringGrid::SetColumn(int col, GridColumn column) {
  if (col < 0 || col >= ColCount()) return;
  columns_[static_cast<size_t>(col)] = std::move(column);
  // Row 0 mirrors the headers, so replacing a column also rewrites its row-0 cell.
  if (RowCount() > 0) rows_[0].cells[static_cast<size_t>(col)] = Column(col).header;
  LayoutNotify();
}

void StringGrid::SetColumnHeader(int col, std::string header) {
  if (col < 0 || col >= ColCount()) return;
  columns_[static_cast<size_t>(col)].header = header;
  if (RowCount() > 0) rows_[0].cells[static_cast<size_t>(col)] = std::move(header);
  CellNotify(0, col);
}

void StringGrid::SetColumnVisible(int col, bool visible) {
  if (col < 0 || col >= ColCount() || Column(col).visible == visible) return;
  columns_[static_cast<size_t>(col)].visible = visible;
  LayoutNotify();
}

void StringGrid::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= ColCount() || Column(col).width == width) return;
  columns_[static_cast<size_t>(col)].width = width;
  LayoutNotify();
}

void StringGrid::SetColumnReadOnly(int col, bool readOnly) {
  // Neither change notifies renderers.
  if (col >= 0 && col < ColCount()) columns_[static_cast<size_t>(col)].readOnly = readOnly;
}

void StringGrid::SetColumnTag(int col, int tag) {
  if (col >= 0 && col < ColCount()) columns_[static_cast<size_t>(col)].tag = tag;
}

const std::string& StringGrid::Cell(int col, int row) const {
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return kEmpty;
  return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)];
}

void StringGrid::SetCell(int col, int row, std::string text) {
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return;
  std::string& cell = rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)];
  // Equal text is a no-op with no notification. Writing row 0 also updates the column's header.
  if (cell == text) return;
  if (row == 0) columns_[static_cast<size_t>(col)].header = text;
  cell = std::move(text);
  CellNotify(row, col);
}

const std::vector<std::string>& StringGrid::RowCells(int row) const {
  if (row < 0 || row >= RowCount()) return kNoCells;
  return rows_[static_cast<size_t>(row)].cells;
}

void StringGrid::SetRowCells(int row, std::vector<std::string> cells) {
  if (row < 0 || row >= RowCount()) return;
  // Pads or truncates the row to ColCount; col -1 in the notification means the whole row.
  cells.resize(columns_.size());
  rows_[static_cast<size_t>(row)].cells = std::move(cells);
  CellNotify(row, -1);
}

void StringGrid::ClearRows(int from, int to) {
  // The range is clamped. For example, ClearRows(-3, 100) on 10 rows clears rows 0..9 and reports
  // a count of 10.
  from = std::max(0, from);
  to = std::min(to, RowCount() - 1);
  if (from > to) return;
  for (int r = from; r <= to; ++r) {
    for (auto& c : rows_[static_cast<size_t>(r)].cells) c.clear();
  }
  if (updating_ > 0) {
    dirty_ = true;
  } else {
    Notify(Prop::Cells, -1, -1, to - from + 1);
  }
}

void StringGrid::InsertRows(int at, int count) {
  if (count <= 0) return;
  // at is clamped to [0, RowCount], and merges at or below it shift down by count.
  at = std::clamp(at, 0, RowCount());
  RowData blank;
  blank.cells.resize(columns_.size());
  rows_.insert(rows_.begin() + at, static_cast<size_t>(count), blank);
  for (auto& m : merges_) {
    if (m.row >= at) m.row += count;
  }
  // RowCount() > count means rows existed before. For example, with row_ 3, inserting 2 rows at 1
  // makes row_ 5. The next line pulls row_ back into the body when it lands past the body.
  if (row_ >= at && RowCount() > count) row_ += count;
  if (row_ > LastBodyRow()) row_ = std::max(fixedRows_, LastBodyRow());
  if (updating_ > 0) {
    dirty_ = true;
  } else {
    Notify(Prop::RowsInserted, at, -1, count);
  }
}

void StringGrid::RemoveRows(int at, int count) {
  if (at < 0 || at >= RowCount() || count <= 0) return;
  // count is cut to the rows from at to the end. The editor closes if its row goes, and merges
  // starting in the removed range go too.
  count = std::min(count, RowCount() - at);
  if (editing_ && row_ >= at && row_ < at + count) editing_ = false;
  rows_.erase(rows_.begin() + at, rows_.begin() + at + count);
  std::erase_if(merges_, [&](const CellRange& m) { return m.row >= at && m.row < at + count; });
  for (auto& m : merges_) {
    if (m.row >= at + count) m.row -= count;
  }
  // For example, with row_ 7, RemoveRows(2, 3) gives row_ 4. A current row inside the removed
  // range moves to min(at, LastBodyRow), and never above fixedRows_.
  if (row_ >= at + count) {
    row_ -= count;
  } else if (row_ >= at) {
    row_ = std::min(at, LastBodyRow());
  }
  row_ = std::max(row_, fixedRows_);
  if (updating_ > 0) {
    dirty_ = true;
  } else {
    Notify(Prop::RowsRemoved, at, -1, count);
  }
}

void StringGrid::SetCellColor(int col, int row, Color c) {
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return;
  RowData& r = rows_[static_cast<size_t>(row)];
  // The per-cell colour vector is allocated on first need. Setting clDefault on a row without one
  // changes nothing.
  if (r.cellColors.empty()) {
    if (c == clDefault) return;
    r.cellColors.assign(columns_.size(), clDefault);
  }
  if (r.cellColors[static_cast<size_t>(col)] == c) return;
  r.cellColors[static_cast<size_t>(col)] = c;
  CellNotify(row, col);
}

void StringGrid::SetRowColor(int row, Color c) {
  if (row < 0 || row >= RowCount()) return;
  RowData& r = rows_[static_cast<size_t>(row)];
  if (r.color == c) return;
  r.color = c;
  CellNotify(row, -1);
}

Color StringGrid::CellColor(int col, int row) const {
  // Outside the grid the grid colour is returned. Inside it, the order is: cell colour, row
  // colour, footer colour (only when FixedFooters > 0), fixed colour, column colour, grid colour.
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return GetColor();
  const RowData& r = rows_[static_cast<size_t>(row)];
  if (!r.cellColors.empty() && r.cellColors[static_cast<size_t>(col)] != clDefault) {
    return r.cellColors[static_cast<size_t>(col)];
  }
  if (r.color != clDefault) return r.color;
  if (row > LastBodyRow() && fixedFooters_ > 0) return footerColor_;
  if (IsFixedCell(col, row)) return fixedColor_;
  if (Column(col).color != clDefault) return Column(col).color;
  return GetColor();
}

void StringGrid::MergeCells(int col, int row, int cols, int rows) {
  // Empty or single-cell ranges are ignored. MergeAt returns the first stored merge containing the
  // cell.
  if (cols < 1 || rows < 1 || (cols == 1 && rows == 1)) return;
  merges_.push_back({col, row, cols, rows});
  LayoutNotify();
}

void StringGrid::ClearMerges() {
  if (merges_.empty()) return;
  merges_.clear();
  LayoutNotify();
}

const CellRange* StringGrid::MergeAt(int col, int row) const {
  for (const auto& m : merges_) {
    if (m.Contains(col, row)) return &m;
  }
  return nullptr;
}

bool StringGrid::SetCurrent(int col, int row, bool raiseEvents) {
  if (!InBody(col, row)) return false;
  // Returns true at once for the same cell, raising no events.
  if (col == col_ && row == row_) return true;
  if (raiseEvents) {
    bool allow = true;
    // OnRowChanging runs only when the row differs, and OnCellChanging only if that allowed the
    // move. A refusal leaves the cell and the editor untouched.
    if (row != row_ && OnRowChanging) OnRowChanging(*this, row_, row, allow);
    if (allow && OnCellChanging) OnCellChanging(*this, row_, col_, row, col, allow);
    if (!allow) return false;
  }
  // The editor closes before the move, and OnRowChanged fires only after the Current notification.
  if (editing_) HideEditor();
  col_ = col;
  const bool newRow = row != row_;
  row_ = row;
  Notify(Prop::Current, row_, col_);
  if (newRow && OnRowChanged) OnRowChanged(*this, row_);
  return true;
}

bool StringGrid::CanEdit(int col, int row) const {
  if (!editingOn_ || ReadOnly() || !InBody(col, row)) return false;
  const GridColumn& c = Column(col);
  if (c.readOnly || c.editor == EditorKind::None) return false;
  bool canEdit = true;
  // The handler gets a mutable grid through const_cast and can veto editing by clearing canEdit.
  if (OnCanEditCell) OnCanEditCell(const_cast<StringGrid&>(*this), row, col, canEdit);
  return canEdit;
}

EditorKind StringGrid::CurrentEditor() const {
  // Returns None when col_ lies past the last column, which keeps Column's at() in range.
  return col_ < ColCount() ? Column(col_).editor : EditorKind::None;
}

bool StringGrid::ShowEditor() {
  if (editing_) return true;
  if (!CanEdit(col_, row_)) return false;
  editing_ = true;
  // The text at opening is kept so that CancelEditor can restore it.
  editorOriginal_ = Cell(col_, row_);
  Notify(Prop::Editing, row_, col_);
  return true;
}

void StringGrid::HideEditor() {
  if (!editing_) return;
  editing_ = false;
  Notify(Prop::Editing, row_, col_);
}

void StringGrid::CancelEditor() {
  if (!editing_) return;
  std::string original = editorOriginal_;
  // Restoring goes through EditCell, so OnCellEdited fires when the text really changes back.
  EditCell(std::move(original));
  HideEditor();
}

void StringGrid::EditCell(std::string text) {
  // OnCellEdited fires only when the text actually differs.
  if (text == Cell(col_, row_)) return;
  SetCell(col_, row_, std::move(text));
  if (OnCellEdited) OnCellEdited(*this, row_, col_);
}

bool StringGrid::MoveBy(int dCol, int dRow) {
  const int col = col_ + dCol, row = row_ + dRow;
  // A target outside the body returns false without raising events.
  if (!InBody(col, row)) return false;
  return SetCurrent(col, row);
}

void StringGrid::Advance() {
  // Moves right; from the last column it wraps to the first body column of the next row. On the
  // last body row's last column nothing happens.
  if (col_ + 1 < ColCount()) {
    SetCurrent(col_ + 1, row_);
  } else if (row_ < LastBodyRow()) {
    SetCurrent(fixedCols_, row_ + 1);
  }
}

void StringGrid::DefaultKeyDown(KeyCode& key, ShiftState shift) {
  // Ctrl and Alt combinations are left alone. Each key handled here is set to 0 so that it goes no
  // further.
  if (shift & (ssCtrl | ssAlt)) return;
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      HideEditor();
      // For example, VK_UP gives dc 0 and dr -1.
      const int dc = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : 0;
      const int dr = key == VK_UP ? -1 : key == VK_DOWN ? 1 : 0;
      const int fromCol = col_;
      MoveBy(dc, dr);
      // This runs even when MoveBy refused the move.
      AfterArrowKey(key, fromCol);
      key = 0;
      break;
    }
    case VK_HOME:
    case VK_END: {
      // The cursor never stops on a hidden column: Home and End go to the first and last
      // column the user sees.
      HideEditor();
      const bool home = key == VK_HOME;
      int c = home ? fixedCols_ : ColCount() - 1;
      while (c >= fixedCols_ && c < ColCount() && !Column(c).visible) c += home ? 1 : -1;
      if (c >= fixedCols_ && c < ColCount()) SetCurrent(c, row_);
      key = 0;
      break;
    }
    case VK_F2:
      ShowEditor();
      key = 0;
      break;
    case VK_ESCAPE:
      // Esc is consumed only while editing; otherwise it passes on.
      if (editing_) {
        CancelEditor();
        key = 0;
      }
      break;
    default: break;
  }
}

void StringGrid::DefaultKeyPress(char32_t ch) {
  // Enter with AdvanceOnEnter off toggles the editor: it closes an open one and opens a closed
  // one.
  if (ch == U'\r') {
    const bool wasEditing = editing_;
    HideEditor();
    if (advanceOnEnter_) {
      Advance();
    } else if (!wasEditing) {
      ShowEditor();
    }
    return;
  }
  // Esc and Tab never edit.
  if (ch == 27 || ch == 9) return;
  if (CurrentEditor() == EditorKind::ComboList) {
    ChooseByKey(ch);  // chosen from the list only
    return;
  }
  if (ch == 8) {
    if (!ShowEditor()) return;
    std::string text = Cell(col_, row_);
    // Backspace opens the editor keeping the text and drops its last UTF-8 character.
    PopUtf8(text);
    EditCell(std::move(text));
    return;
  }
  if (ch < 32) return;
  const bool fresh = !editing_;
  if (!ShowEditor()) return;
  // The first character after opening replaces the text, and later ones append. For example,
  // typing '5' then '0' on "12" gives "5", then "50".
  std::string text = fresh ? std::string() : Cell(col_, row_);
  AppendUtf8(text, ch);
  EditCell(std::move(text));
}

// A digit picks the item of that number, any other character the first item it begins.
void StringGrid::ChooseByKey(char32_t ch) {
  const auto& items = Column(col_).comboItems;
  // items.size() marks "no pick". A digit past the list's end therefore chooses nothing, and the
  // loop stops at the first match.
  size_t pick = items.size();
  if (ch >= U'0' && ch <= U'9') {
    pick = static_cast<size_t>(ch - U'0');
  } else {
    for (size_t i = 0; i < items.size() && pick == items.size(); ++i) {
      const auto chars = Utf8Chars(items[i]);
      if (!chars.empty() && chars.front() == ch) pick = i;
    }
  }
  // A cell that cannot be edited ignores the key. The editor closes right after writing, before
  // OnComboChange gets the item index.
  if (pick >= items.size() || !ShowEditor()) return;
  EditCell(items[pick]);
  HideEditor();
  if (OnComboChange) OnComboChange(*this, row_, col_, static_cast<int>(pick));
}

bool StringGrid::UserClickCell(int col, int row) {
  if (!CanAct()) return false;
  // An unfocused grid tries to take focus first. Click fires even when the move was refused or lay
  // outside the body; the result reports only the move.
  if (!Focused() && !UserFocus()) return false;
  bool moved = false;
  RunGuarded([&] {
    moved = InBody(col, row) && SetCurrent(col, row);
    Click();
  });
  return moved;
}

bool StringGrid::UserChooseItem(std::string_view item) {
  if (!CanAct() || CurrentEditor() != EditorKind::ComboList) return false;
  const auto& items = Column(col_).comboItems;
  // The item must match a list entry exactly; its position becomes OnComboChange's index.
  const auto it = std::find(items.begin(), items.end(), item);
  if (it == items.end()) return false;
  bool chosen = false;
  RunGuarded([&] {
    if (!ShowEditor()) return;
    EditCell(std::string(item));
    HideEditor();
    chosen = true;
    if (OnComboChange) OnComboChange(*this, row_, col_, static_cast<int>(it - items.begin()));
  });
  return chosen;
}

}  // namespace zid
