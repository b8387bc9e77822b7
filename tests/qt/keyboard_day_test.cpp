// A clerk's day at the keyboard, on screen: Enter on a question that throws work away keeps
// it, Tab leaves a date picker, the tree takes its keys, the help note shows every line,
// the department grid scrolled right keeps the store in view, a column fits its texts on a
// double click, a list cell shows its whole choice, captions read "(O)", and the file
// dialogs speak Chinese.

#include <QDateEdit>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTreeView>
#include <QTreeWidget>
#include <fstream>

#include "platform/buttons.h"
#include "platform/edits.h"
#include "platform/string_grid.h"
#include "platform/tree_view.h"
#include "qt/chinese_files.h"
#include "qt/grid_canvas.h"
#include "qt/style.h"
#include "qt_fixture.h"
#include "tenorprice/dialogs/help_popup.h"
#include "tenorprice/tenor_price.h"

namespace zid {
namespace {

class KeyboardDay : public QtTest {
 protected:
  // Shows the form, lets pending events run, and returns its top-level window.
  QWidget* Show(Form& form) {
    form.Show();
    Settle();
    return ui.ViewOf(form)->Window();
  }
};

TEST_F(KeyboardDay, EnterOnADiscardingQuestionAnswersNo) {
  MessageBoxRequest leave{0, "你确认要退出限时限量定价单录入吗？", "提问", MsgIcon::Question,
                          MsgButtons::YesNo};
  // defaultAnswer No makes Enter answer No. Esc answers No as well, while the execute question,
  // which sets no default, answers Yes to Enter.
  leave.defaultAnswer = MsgAnswer::No;
  AnswerBox("", Qt::Key_Return);
  EXPECT_EQ(ui.ShowMessage(leave), MsgAnswer::No);
  AnswerBox("", Qt::Key_Escape);
  EXPECT_EQ(ui.ShowMessage(leave), MsgAnswer::No) << "Esc keeps its meaning";
  MessageBoxRequest execute{0, "你确实要执行当前单据吗？", "提示", MsgIcon::Question,
                            MsgButtons::YesNo};
  AnswerBox("", Qt::Key_Return);
  EXPECT_EQ(ui.ShowMessage(execute), MsgAnswer::Yes) << "other questions keep their default";
}

TEST_F(KeyboardDay, TabLeavesADatePicker) {
  Form form("FrmDates");
  form.SetClientSize(300, 80);
  DatePicker& picker = form.Add<DatePicker>("dtpqs");
  picker.SetBounds({10, 10, 120, 22});
  picker.SetDate("20240315");
  Edit& edit = form.Add<Edit>("edt");
  edit.SetBounds({10, 40, 120, 22});
  int exits = 0;
  picker.OnExit = [&](Control&) { ++exits; };
  Show(form);
  auto* date = static_cast<QDateEdit*>(WidgetOf(form, picker));
  date->setFocus();
  Settle();
  ASSERT_EQ(form.ActiveControl(), &picker);
  // Up changes only the date part under the cursor, which here is the year: 20240315 becomes
  // 20250315.
  QTest::keyClick(date, Qt::Key_Up);  // the arrow keys change the part under the cursor
  EXPECT_EQ(picker.Date(), "20250315");
  // Tab must leave the picker rather than step between its parts. Focus reaches the edit, and
  // OnExit runs exactly once.
  QTest::keyClick(date, Qt::Key_Tab);
  Settle();
  EXPECT_EQ(form.ActiveControl(), &edit);
  EXPECT_EQ(exits, 1) << "leaving runs the picker's exit check";
  form.Hide();
}

// Keys in the drawn tree reach the model: the arrows move and open, Space ticks.
TEST_F(KeyboardDay, TheTreeTakesArrowsAndSpace) {
  Form form("FrmTree");
  form.SetClientSize(240, 200);
  TreeView& tree = form.Add<TreeView>("tnbm");
  tree.SetBounds({0, 0, 240, 200});
  TreeNode& root = tree.AddChild(nullptr, "所有部门及分类");
  root.SetChildCheck(CheckType::CheckBox);
  tree.AddChild(&root, "01 食品");
  tree.AddChild(&root, "02 百货");
  tree.SetSelected(&root);
  Show(form);
  auto* widget = static_cast<QTreeWidget*>(WidgetOf(form, tree));
  widget->setFocus();
  Settle();
  // Right expands the root. The first Down then moves onto child 0 and the second onto child 1.
  QTest::keyClick(widget, Qt::Key_Right);
  EXPECT_TRUE(root.Expanded());
  for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down}) QTest::keyClick(widget, k);
  ASSERT_EQ(tree.Selected(), &root.Item(1));
  QTest::keyClick(widget, Qt::Key_Space);
  EXPECT_TRUE(root.Item(1).Checked());
  // On a child item Left moves the selection to its parent.
  QTest::keyClick(widget, Qt::Key_Left);
  EXPECT_EQ(tree.Selected(), &root);
  form.Hide();
}

TEST_F(KeyboardDay, TheHelpNoteShowsAllItsLines) {
  Form owner("FrmOwner");
  THelpPopup popup(&owner, TFrmTenorPrice::HelpLines());
  Show(popup);
  auto* label = static_cast<QLabel*>(WidgetOf(popup, *popup.lblText));
  ASSERT_NE(label, nullptr);
  const QStringList lines = label->text().split('\n');
  // The help lines must come out as 21 label lines. The label must be tall enough for 21 line
  // spacings, and every line must fit its width unwrapped.
  EXPECT_EQ(lines.size(), 21);
  const QFontMetrics fm(label->font());
  EXPECT_LE(fm.lineSpacing() * 21, label->height());
  for (const QString& line : lines)
    EXPECT_LE(fm.horizontalAdvance(line), label->width()) << line.toStdString();
  popup.Hide();
}

class ScrolledGrid : public KeyboardDay {
 protected:
  ScrolledGrid() {
    form.SetClientSize(520, 160);
    // The grid has 43 columns, and columns 36 to 42 are hidden. The two fixed columns are 30 and
    // 53 pixels wide, and the store column 2 is 72. Only a vertical bar is shown, so horizontal
    // movement comes from following the current cell.
    grid = &form.Add<StringGrid>("acg_bm", 43, 6);
    grid->SetBounds({0, 0, 520, 160});
    grid->SetFixedCols(2);
    grid->SetScrollBars(ScrollBars::Vertical);
    grid->SetColumnWidth(0, 30);
    grid->SetColumnWidth(1, 53);
    grid->SetColumnWidth(2, 72);
    for (int c = 36; c < 43; ++c) grid->SetColumnVisible(c, false);
    grid->SetColSizing(true);
    grid->SetEditingOn(true);
    grid->SetCell(2, 1, "食品柜");
  }
  GridCanvas* Canvas() { return static_cast<GridCanvas*>(WidgetOf(form, *grid)); }
  Form form{"FrmGrid"};
  StringGrid* grid;
};

// Scrolled to the prices, the grid starts its columns on a column's edge, and the store's
// name (column 2) stands beside the two fixed columns.
TEST_F(ScrolledGrid, ScrolledRightTheStoreStaysInView) {
  // Column 2 is made sticky, so it stays drawn right after the fixed columns however far the grid
  // scrolls.
  grid->SetStickyCol(2);
  Show(form);
  grid->SetCurrent(32, 1);
  Settle();
  GridCanvas* canvas = Canvas();
  EXPECT_GT(canvas->horizontalScrollBar()->value(), 0);
  // 30 + 53 = 83 pixels of fixed columns; the scrolled columns start after the store, at 83 + 72 =
  // 155.
  const int fixed = 30 + 53;
  EXPECT_EQ(canvas->CellRect(2, 1).left(), fixed);
  const int scrollLeft = fixed + 72;
  const QRect current = canvas->CellRect(32, 1);
  EXPECT_GE(current.left(), scrollLeft);
  EXPECT_LE(current.right(), canvas->viewport()->width());
  // No column from 3 to 35 straddles x = 155, so scrolling always stops on a column's edge.
  for (int c = 3; c < 36; ++c) {
    const QRect r = canvas->CellRect(c, 1);
    EXPECT_TRUE(r.right() < scrollLeft || r.left() >= scrollLeft) << "half column " << c;
  }
  int col = -1, row = -1;
  // x = 93 lies inside the store cell as drawn (83 to 155), so the click must resolve to column 2
  // and not to a scrolled-under column.
  ASSERT_TRUE(canvas->CellAt(QPoint(fixed + 10, canvas->CellRect(2, 1).center().y()), col, row));
  EXPECT_EQ(col, 2) << "the store's cell takes clicks where it is drawn";

  // On the store's cell the prices stay where they are; one column right of it the grid
  // goes back to show that column after the store.
  const int scrolled = canvas->horizontalScrollBar()->value();
  // Moving onto the sticky column must not scroll, while moving to column 3 scrolls back until
  // column 3 starts at x = 155.
  grid->SetCurrent(2, 1);
  Settle();
  EXPECT_EQ(canvas->horizontalScrollBar()->value(), scrolled);
  grid->SetCurrent(3, 1);
  Settle();
  EXPECT_EQ(canvas->CellRect(2, 1).left(), fixed);
  EXPECT_EQ(canvas->CellRect(3, 1).left(), scrollLeft);
  form.Hide();
}

TEST_F(ScrolledGrid, ADoubleClickOnAHeadersEdgeFitsTheColumn) {
  grid->SetColumnWidth(3, 25);
  grid->SetColumnHeader(3, "升降标志");
  grid->SetCell(3, 2, "6900000000014");
  Show(form);
  GridCanvas* canvas = Canvas();
  const QRect header = canvas->CellRect(3, 0);
  // The double click lands one pixel right of the header's rectangle, on the edge between columns
  // 3 and 4.
  QTest::mouseDClick(canvas->viewport(), Qt::LeftButton, {},
                     QPoint(header.right() + 1, header.center().y()));
  const int text = QFontMetrics(canvas->font()).horizontalAdvance("6900000000014");
  // The fitted width follows the widest text in the column, the 13-digit barcode, plus a margin of
  // 4 to 12 pixels.
  EXPECT_GE(grid->Column(3).width, text + 4);
  EXPECT_LE(grid->Column(3).width, text + 12);
  form.Hide();
}

// The price mode's drop-down cell shows "折扣率" whole, beside its button, though the
// column is narrower.
TEST_F(ScrolledGrid, AListCellShowsItsWholeChoice) {
  // Column returns a copy, so the changes take effect only through SetColumn.
  GridColumn mode = grid->Column(3);
  mode.width = 30;
  mode.editor = EditorKind::ComboList;
  mode.comboItems = {"定价", "折扣率"};
  grid->SetColumn(3, mode);
  grid->SetCell(3, 2, "折扣率");
  Show(form);
  GridCanvas* canvas = Canvas();
  canvas->setFocus();
  grid->SetCurrent(3, 2);
  Settle();
  const QRect cell = canvas->CellRect(3, 2);
  const QImage shot = canvas->viewport()->grab().toImage();
  // A pixel 6 pixels past the cell's right edge still shows the highlight, so the current list
  // cell is painted wider than its 30-pixel column.
  EXPECT_EQ(shot.pixelColor(cell.right() + 6, cell.top() + 3),
            canvas->palette().color(QPalette::Highlight))
      << "the current cell reaches over its neighbour";
  form.Hide();
}

TEST_F(KeyboardDay, CaptionsUseTheProportionalFaceAndCellsTheFixedOne) {
  Form form("FrmCaptions");
  form.SetClientSize(200, 120);
  Button& ok = form.Add<Button>("btnOk", true);
  ok.SetCaption("确  定(&O)");
  ok.SetBounds({10, 10, 90, 25});
  StringGrid& grid = form.Add<StringGrid>("acg", 2, 2);
  grid.SetBounds({10, 40, 180, 60});
  Show(form);
  // The first family of each widget's font is compared: captions must not use a Mono face, and
  // grid cells must.
  const QString captionFace = WidgetOf(form, ok)->font().families().value(0);
  const QString cellFace = WidgetOf(form, grid)->font().families().value(0);
  EXPECT_FALSE(captionFace.contains("Mono")) << captionFace.toStdString();
  EXPECT_TRUE(cellFace.contains("Mono")) << cellFace.toStdString();
  const QFontMetrics fm(WidgetOf(form, ok)->font());
  EXPECT_NE(fm.horizontalAdvance("O"), fm.horizontalAdvance("0")) << "\"(O)\" reads as a letter";
  form.Hide();
}

TEST_F(KeyboardDay, FileDialogsSpeakChinese) {
  const std::filesystem::path folder = dir_ / "files";
  std::filesystem::create_directories(folder / "子目录");
  // "01010001\n" is 9 bytes, which gives the "9 字节" size checked below.
  std::ofstream(folder / "导入.txt") << "01010001\n";
  QStringList types, sizes, headers, dates;
  Later([&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    QAbstractProxyModel* model = dialog->proxyModel();
    ASSERT_NE(model, nullptr);
    auto* files = qobject_cast<QFileSystemModel*>(model->sourceModel());
    ASSERT_NE(files, nullptr);
    // QFileSystemModel fills a folder asynchronously, so this waits on directoryLoaded until both
    // entries are listed or 60 seconds pass without a load.
    const QModelIndex root = model->mapFromSource(files->index(QString::fromStdString(folder)));
    if (model->rowCount(root) < 2) {
      QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
      while (model->rowCount(root) < 2 && loaded.wait(60000)) {
      }
    }
    // The first four columns are name, size, type and modification date, read as the view shows
    // them.
    for (int c = 0; c < 4; ++c) headers << model->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < model->rowCount(root); ++r) {
      sizes << model->index(r, 1, root).data().toString();
      types << model->index(r, 2, root).data().toString();
      dates << model->index(r, 3, root).data().toString();
    }
    dialog->reject();
  });
  FileDialogRequest request;
  request.title = "导入";
  request.filter = "文本文档 [*.txt]|*.txt";
  request.initialDir = folder.string();
  EXPECT_FALSE(ui.OpenFile(request));
  EXPECT_EQ(headers, QStringList({"名称", "大小", "类型", "修改日期"}));
  EXPECT_TRUE(types.contains("文件夹"));
  EXPECT_TRUE(types.contains("txt 文件"));
  EXPECT_TRUE(sizes.contains("9 字节"));
  // Each date must read as year-month-day and hour:minute, with no seconds.
  for (const QString& d : dates)
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d:\d\d$)").match(d).hasMatch())
        << d.toStdString();
  // 1536 bytes is 1536 / 1024 = 1.5 KB, shown with one decimal place.
  EXPECT_EQ(ChineseFileSize(1536), "1.5 KB");
}

}  // namespace
}  // namespace zid
