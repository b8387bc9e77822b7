// String grids and data grids, drawn by GridCanvas. Clicks, keys and typed text go to the
// grid's user actions; the editor is the model's, shown in the current cell.

#include <QKeyEvent>
#include <QMenu>

#include "platform/data_grid.h"
#include "platform/string_grid.h"
#include "qt/bindings.h"
#include "qt/grid_canvas.h"
#include "qt/style.h"

namespace zid {
namespace {

// Rows are always centred vertically. Any alignment other than Right or Center falls back to left.
Qt::Alignment ToAlignment(TextAlign a) {
  switch (a) {
    case TextAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case TextAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// Adapts a StringGrid to the GridSource that GridCanvas reads. It holds a const reference, so each
// query reads the model's current state instead of a snapshot.
class StringGridSource : public GridSource {
 public:
  explicit StringGridSource(const StringGrid& g) : g_(g) {}
  int ColCount() const override { return g_.ColCount(); }
  int RowCount() const override { return g_.RowCount(); }
  int FixedRows() const override { return g_.FixedRows(); }
  int FixedCols() const override { return g_.FixedCols(); }
  int FooterRows() const override { return g_.FixedFooters(); }
  // A hidden column reports width 0 rather than being left out, so column indices stay the same as
  // the model's.
  int ColWidth(int col) const override {
    const GridColumn& c = g_.Column(col);
    return c.visible ? c.width : 0;
  }
  int FixedRowHeight() const override { return g_.FixedRowHeight(); }
  int BodyRowHeight() const override { return g_.DefaultRowHeight(); }
  QString Text(int col, int row) const override { return ToQString(g_.Cell(col, row)); }
  QColor Background(int col, int row) const override {
    return ToQColor(g_.CellColor(col, row), Qt::white);
  }
  QColor TextColor() const override { return ToQColor(g_.GetFont().color, Qt::black); }
  // Header rows are centred; body and footer cells follow their column.
  Qt::Alignment Alignment(int col, int row) const override {
    if (row < g_.FixedRows()) return Qt::AlignCenter;
    return ToAlignment(g_.Column(col).alignment);
  }
  const CellRange* MergeAt(int col, int row) const override { return g_.MergeAt(col, row); }
  // Grid lines fall back to a light grey when the model colour cannot be resolved.
  QColor LineColor() const override { return ToQColor(g_.GridLineColor(), QColor(192, 192, 192)); }
  int LineWidth() const override { return g_.GridLineWidth(); }
  int CurrentCol() const override { return g_.Col(); }
  int CurrentRow() const override { return g_.Row(); }
  // String grids always mark a single current cell, never a whole row.
  bool RowSelect() const override { return false; }
  bool Editing() const override { return g_.Editing(); }
  // The drop-down button shows only for a ComboList column, and only when the model allows editing
  // that cell.
  bool DropDown(int col, int row) const override {
    return g_.Column(col).editor == EditorKind::ComboList && g_.CanEdit(col, row);
  }
  bool ColSizing() const override { return g_.ColSizing(); }
  int StickyCol() const override { return g_.StickyCol(); }

 private:
  const StringGrid& g_;
};

class StringGridBinding : public Binding {
 public:
  StringGridBinding(FormView& view, StringGrid& grid, QWidget* parent)
      : Binding(view, grid, nullptr), grid_(grid), source_(grid) {
    auto* canvas = new GridCanvas(parent, source_);
    widget_ = canvas;
    view.Watch(canvas->viewport(), *this);
    // Each canvas callback turns a gesture into a model action through Act. The canvas itself
    // changes nothing in the grid.
    canvas->onClick = [this](int col, int row) {
      view_.Act([&] { grid_.UserClickCell(col, row); });
    };
    canvas->onDblClick = [this](int, int) { view_.Act([&] { grid_.UserDblClick(); }); };
    // The menu lists the column's comboItems at the requested point. exec runs a nested event loop
    // and returns null when the menu is dismissed. The view may be gone by then, so Alive is
    // checked before the grid is touched.
    canvas->onDropDown = [this](int col, int, QPoint at) {
      QMenu menu;
      menu.setFont(Canvas()->font());
      for (const auto& item : grid_.Column(col).comboItems) menu.addAction(ToQString(item));
      QAction* picked = menu.exec(at);
      if (!picked || !view_.Alive()) return;
      const std::string item = ToUtf8(picked->text());
      view_.Act([&] { grid_.UserChooseItem(item); });
    };
    // Column sizing is the grid's own: the width it keeps is what its layout saves.
    canvas->onColumnResized = [this](int col, int width) { grid_.SetColumnWidth(col, width); };
    // A fitted width is stored exactly like a dragged one.
    canvas->onColumnFitted = canvas->onColumnResized;
  }
  // F4 or Alt+Down opens the current cell's drop-down, and the key is taken so nothing else
  // handles it. Every other key continues.
  Filtered Filter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return Filtered::Continue;
    const auto* ke = static_cast<QKeyEvent*>(e);
    const bool dropKey = ke->key() == Qt::Key_F4 ||
                         (ke->key() == Qt::Key_Down && (ke->modifiers() & Qt::AltModifier));
    if (!dropKey) return Filtered::Continue;
    Canvas()->OpenDropDown();
    return Filtered::Taken;
  }
  // Cell or editing changes only repaint. Row count, layout and style changes recompute scroll
  // bars and layout. A new current cell is scrolled into view first and then repainted. Any other
  // property goes to the base Binding.
  void Apply(const Change& change) override {
    switch (change.prop) {
      case Prop::Cells:
      case Prop::Editing: Canvas()->viewport()->update(); break;
      case Prop::RowsInserted:
      case Prop::RowsRemoved:
      case Prop::Layout:
      case Prop::Style:
        // Scroll bar policy is set before Relayout so the layout works with the current policy.
        ShowScrollBars();
        Canvas()->Relayout();
        break;
      case Prop::Current:
        Canvas()->EnsureVisible(grid_.Col(), grid_.Row());
        Canvas()->viewport()->update();
        break;
      default: Binding::Apply(change); break;
    }
  }

 protected:
  void Refresh() override {
    QPalette p = widget_->palette();
    p.setColor(QPalette::Base, ToQColor(grid_.GetColor(), Qt::white));
    widget_->setPalette(p);
    ShowScrollBars();
    Canvas()->Relayout();
  }

 private:
  GridCanvas* Canvas() const { return static_cast<GridCanvas*>(widget_); }
  // Each direction scrolls as needed only when the model enables it, and is otherwise always off.
  // For example, Vertical turns the horizontal bar off and shows the vertical one as needed.
  void ShowScrollBars() {
    const ScrollBars s = grid_.GetScrollBars();
    auto policy = [](bool on) { return on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff; };
    Canvas()->setHorizontalScrollBarPolicy(
        policy(s == ScrollBars::Horizontal || s == ScrollBars::Both));
    Canvas()->setVerticalScrollBarPolicy(
        policy(s == ScrollBars::Vertical || s == ScrollBars::Both));
  }
  StringGrid& grid_;
  StringGridSource source_;
};

// Row 0 holds the titles; records follow; footer rows end the grid.
class DataGridSource : public GridSource {
 public:
  explicit DataGridSource(const DataGrid& g) : g_(g) {}
  int ColCount() const override { return g_.ColumnCount(); }
  // Rows are the title row (0 or 1), then the records, then the footers. With titles, 10 records
  // and 2 footers that makes 13 rows: rows 1 to 10 are records and rows 11 and 12 are footers.
  int RowCount() const override { return Titles() + g_.RowCount() + g_.FooterRowCount(); }
  int FixedRows() const override { return Titles(); }
  int FixedCols() const override { return g_.FrozenCols(); }
  int FooterRows() const override { return g_.FooterRowCount(); }
  int ColWidth(int col) const override {
    const DataColumn& c = g_.Column(col);
    // Invisible columns, and columns whose tag equals 1, report width 0.
    return c.visible && c.tag != 1 ? c.width : 0;
  }
  // Row heights are fixed here: 20 pixels for the title row and 18 for body rows, whatever the
  // model holds.
  int FixedRowHeight() const override { return 20; }
  int BodyRowHeight() const override { return 18; }
  QString Text(int col, int row) const override {
    if (row < Titles()) return ToQString(g_.Column(col).title);
    const int record = row - Titles();
    // Footer rows have no text. With titles and 10 records, row 11 maps to record 10, which is at
    // least RowCount, so it is empty.
    if (record >= g_.RowCount()) return {};
    return ToQString(g_.CellText(record, col));
  }
  QColor Background(int col, int row) const override {
    (void)col;
    // Title and footer rows fall back to a light grey; records use the grid colour, falling back
    // to white.
    if (row < Titles()) return ToQColor(g_.TitleColor(), QColor(240, 240, 240));
    if (row - Titles() >= g_.RowCount()) return ToQColor(g_.FooterColor(), QColor(240, 240, 240));
    return ToQColor(g_.GetColor(), Qt::white);
  }
  QColor TextColor() const override { return ToQColor(g_.GetFont().color, Qt::black); }
  Qt::Alignment Alignment(int col, int row) const override {
    if (row < Titles()) return Qt::AlignCenter;
    return ToAlignment(g_.Column(col).alignment);
  }
  const CellRange* MergeAt(int, int) const override { return nullptr; }
  QColor LineColor() const override { return QColor(192, 192, 192); }
  // Lines are drawn one pixel wide when either row or column lines are on, and not at all
  // otherwise.
  int LineWidth() const override { return g_.rowLines || g_.colLines ? 1 : 0; }
  int CurrentCol() const override { return g_.rowSelect ? -1 : 0; }
  // The model's current record is shifted by the title row, so record 0 with titles shown is
  // canvas row 1. A negative record becomes -1, meaning no current row.
  int CurrentRow() const override { return g_.CurrentRow() < 0 ? -1 : g_.CurrentRow() + Titles(); }
  bool RowSelect() const override { return true; }
  bool Editing() const override { return false; }
  bool DropDown(int, int) const override { return false; }
  bool ColSizing() const override { return g_.columnResize; }

 private:
  int Titles() const { return g_.showTitles ? 1 : 0; }
  const DataGrid& g_;
};

class DataGridBinding : public Binding {
 public:
  DataGridBinding(FormView& view, DataGrid& grid, QWidget* parent)
      : Binding(view, grid, nullptr), grid_(grid), source_(grid) {
    auto* canvas = new GridCanvas(parent, source_);
    widget_ = canvas;
    view.Watch(canvas->viewport(), *this);
    // Converts a canvas row to a model record by removing the title row. A click on the titles
    // (record -1) or on a footer (record at least RowCount) is ignored.
    const auto record = [this](int row) { return row - (grid_.showTitles ? 1 : 0); };
    canvas->onClick = [this, record](int, int row) {
      if (record(row) < 0 || record(row) >= grid_.RowCount()) return;
      view_.Act([&] { grid_.UserClickRow(record(row)); });
    };
    canvas->onDblClick = [this, record](int, int row) {
      if (record(row) < 0 || record(row) >= grid_.RowCount()) return;
      view_.Act([&] { grid_.UserDblClickRow(record(row)); });
    };
    canvas->onColumnResized = [this](int col, int width) { grid_.SetColumnWidth(col, width); };
    canvas->onColumnFitted = canvas->onColumnResized;
  }
  void Apply(const Change& change) override {
    switch (change.prop) {
      case Prop::Cells:
      case Prop::Layout:
      case Prop::Style: Canvas()->Relayout(); break;
      case Prop::Current:
        // source_.CurrentRow() already includes the title offset, so it matches the canvas rows.
        Canvas()->EnsureVisible(0, source_.CurrentRow());
        Canvas()->viewport()->update();
        break;
      default: Binding::Apply(change); break;
    }
  }

 protected:
  // Sets the base colour, then relayouts from the source. Unlike the string grid, the scroll bar
  // policy is left alone.
  void Refresh() override {
    QPalette p = widget_->palette();
    p.setColor(QPalette::Base, ToQColor(grid_.GetColor(), Qt::white));
    widget_->setPalette(p);
    Canvas()->Relayout();
  }

 private:
  GridCanvas* Canvas() const { return static_cast<GridCanvas*>(widget_); }
  DataGrid& grid_;
  DataGridSource source_;
};

}  // namespace

std::unique_ptr<Binding> MakeGridBinding(FormView& view, Control& control, QWidget* parent) {
  const std::string_view kind = control.Kind();
  if (kind == "StringGrid") {
    return std::make_unique<StringGridBinding>(view, static_cast<StringGrid&>(control), parent);
  }
  if (kind == "DataGrid") {
    return std::make_unique<DataGridBinding>(view, static_cast<DataGrid&>(control), parent);
  }
  return nullptr;
}

}  // namespace zid
