// What a clerk sees all day: texts drawn at the design's widths (whole, narrowed a little,
// wrapped in tall header cells, or cut with an ellipsis that a tool tip explains), the
// focused grid's current cell, arrow keys in the bill list, and dialog windows that behave.

#include <QFontMetrics>
#include <QMouseEvent>
#include <QTest>

#include "dialogs/select_bill.h"
#include "platform/basic_controls.h"
#include "platform/data_packet.h"
#include "platform/edits.h"
#include "platform/string_grid.h"
#include "qt/grid_canvas.h"
#include "qt/style.h"
#include "qt_fixture.h"
#include "tenorprice/dialogs/select_bm.h"

namespace zid {
namespace {

class DeskManners : public QtTest {
 protected:
  // The bill list shown with these bill numbers; its grid's canvas.
  GridCanvas* ShowBills(TFrmSelectBill& bills, std::initializer_list<const char*> numbers) {
    PacketBuilder b(TFrmSelectBill::BillFields());
    for (const char* no : numbers) {
      b.AddRow();
      b.SetText(0, no);
    }
    bills.cdsbills.SetData(b.Build());
    bills.Show();
    Settle();
    return static_cast<GridCanvas*>(WidgetOf(bills, *bills.dgdView));
  }
  Form owner{"FrmOwner"};
};

// 宋体 at -12 is 6 pixels an ASCII character and 12 a Chinese one: the widths the windows
// were laid out with.
TEST_F(DeskManners, TheDesignFaceHasTheDesignsMetrics) {
  const QFontMetrics fm(ToQFont(Font{}));
  EXPECT_EQ(fm.horizontalAdvance("0000000005"), 60);
  EXPECT_EQ(fm.horizontalAdvance("6900000000014"), 78);
  EXPECT_EQ(fm.horizontalAdvance("升降标志"), 48);
  EXPECT_EQ(fm.horizontalAdvance("供应商名称"), 60);
}

TEST_F(DeskManners, TextsFitTheirCellsOrSayTheyAreCut) {
  const QFontMetrics fm(ToQFont(Font{}));
  struct Case {
    const char* text;
    QSize box;
    int lines;
    bool narrowed, cut;
  };
  const Case cases[] = {
      {"0000000005", {63, 18}, 1, false, false},    // a bill number in the bill list
      {"供应商名称", {54, 18}, 1, true, false},     // a little too wide: narrowed, whole
      {"无税最后进价", {55, 37}, 2, false, false},  // a two-row header wraps
      {"6900000000014", {53, 18}, 1, false, true},  // a barcode cut short
      {"无税最高核定进价", {59, 18}, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TextFit fit = FitText(fm, QString::fromUtf8(c.text), c.box);
    EXPECT_EQ(fit.lines.size(), c.lines);
    EXPECT_EQ(fit.scale < 1.0, c.narrowed);
    EXPECT_EQ(fit.cut, c.cut);
    if (c.cut) {
      EXPECT_TRUE(fit.lines.back().endsWith(QChar(0x2026)));
    } else {
      EXPECT_EQ(fit.lines.join(QString()), QString::fromUtf8(c.text));
    }
  }
}

// In a drawn grid a cut cell offers its whole text; the bill list shows every number whole.
TEST_F(DeskManners, ACutCellShowsItsWholeTextInItsToolTip) {
  Form form("FrmCells");
  form.SetClientSize(300, 120);
  StringGrid& grid = form.Add<StringGrid>("acg_tm", 3, 3);
  grid.SetBounds({0, 0, 300, 120});
  grid.SetColumnWidth(1, 58);
  grid.SetCell(1, 1, "6900000000014");
  grid.SetCell(2, 1, "瓶");
  form.Show();
  Settle();
  auto* canvas = static_cast<GridCanvas*>(WidgetOf(form, grid));
  EXPECT_EQ(canvas->CutText(canvas->CellRect(1, 1).center()), "6900000000014");
  EXPECT_EQ(canvas->CutText(canvas->CellRect(2, 1).center()), "");

  TFrmSelectBill bills(&owner);
  GridCanvas* list = ShowBills(bills, {"0000000004", "0000000005"});
  for (int row : {1, 2}) EXPECT_EQ(list->CutText(list->CellRect(0, row).center()), "");
}

// The focused grid paints its current cell in the highlight; the same grid unfocused leaves
// it in the cell's colour.
TEST_F(DeskManners, TheFocusedGridShowsItsCurrentCell) {
  Form form("FrmCells");
  form.SetClientSize(300, 120);
  StringGrid& grid = form.Add<StringGrid>("acg", 3, 4);
  grid.SetBounds({0, 0, 300, 100});
  Edit& edit = form.Add<Edit>("edt");
  edit.SetBounds({0, 100, 100, 20});
  form.Show();
  Settle();
  WidgetOf(form, edit)->setFocus();
  auto* canvas = static_cast<GridCanvas*>(WidgetOf(form, grid));
  grid.SetCurrent(1, 2);
  const auto colourAt = [&](int col, int row) {
    Settle();
    const QRect r = canvas->CellRect(col, row);
    return canvas->viewport()->grab().toImage().pixelColor(r.left() + 4, r.top() + 4);
  };
  EXPECT_EQ(colourAt(1, 2), QColor(Qt::white));
  canvas->setFocus();
  EXPECT_EQ(colourAt(1, 2), canvas->palette().color(QPalette::Highlight));
  EXPECT_EQ(colourAt(2, 2), QColor(Qt::white));
  QTest::keyClick(canvas, Qt::Key_Up);
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(colourAt(1, 1), canvas->palette().color(QPalette::Highlight));
  EXPECT_EQ(colourAt(1, 2), QColor(Qt::white));
}

// A window shown with no control focused takes the keys itself, so its shortcuts work at once.
TEST_F(DeskManners, AWindowWithoutAFocusedControlTakesTheKeys) {
  Form form("FrmKeys");
  form.SetClientSize(200, 80);
  form.SetKeyPreview(true);
  form.Add<Panel>("pnl").SetBounds({0, 0, 200, 80});
  int seen = 0;
  form.OnKeyDown = [&](Control&, KeyCode& key, ShiftState) { seen += key == VK_ESCAPE; };
  form.Show();
  Settle();
  QWidget* window = ui.ViewOf(form)->Window();
  EXPECT_EQ(QApplication::focusWidget(), window);
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_EQ(seen, 1);
  form.Hide();
}

// The bill list opens with its list focused: Up, Down, Home and End move the chosen bill.
TEST_F(DeskManners, ArrowKeysMoveTheBillListsSelection) {
  TFrmSelectBill bills(&owner);
  GridCanvas* list = ShowBills(bills, {"0000000003", "0000000004", "0000000005"});
  bills.Hide();
  const auto chosen = [&] { return bills.cdsbills.FieldByName("f_djh").AsString(); };
  Later([&] {
    EXPECT_EQ(bills.ActiveControl(), bills.dgdView);
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Down, "0000000004"}, {Qt::Key_Down, "0000000005"}, {Qt::Key_Down, "0000000005"},
        {Qt::Key_Home, "0000000003"}, {Qt::Key_End, "0000000005"},  {Qt::Key_Up, "0000000004"}};
    for (const auto& [key, expected] : steps) {
      QTest::keyClick(list, key);
      EXPECT_EQ(chosen(), expected);
    }
    Settle();
    const QRect r = list->CellRect(0, 2);  // row 0 holds the titles
    EXPECT_EQ(list->viewport()->grab().toImage().pixelColor(r.right() - 3, r.top() + 2),
              list->palette().color(QPalette::Highlight));
    QTest::keyClick(list, Qt::Key_Return);
  });
  EXPECT_EQ(bills.ShowModal(), mrOk);
  EXPECT_EQ(chosen(), "0000000004");
}

// Dialogs show a title and at most a close box; the department dialog, which has no title
// bar, moves with its client area.
TEST_F(DeskManners, DialogsBehaveAsDialogs) {
  const auto expectDialogFrame = [](QWidget* w) {
    ASSERT_NE(w, nullptr);
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
  };
  TFrmSelectBill bills(&owner);
  bills.Show();
  Settle();
  expectDialogFrame(ui.ViewOf(bills)->Window());
  bills.Hide();
  QTimer::singleShot(0, qApp, [&] {
    expectDialogFrame(QApplication::activeModalWidget());
    QApplication::activeModalWidget()->close();
  });
  ui.ShowMessage({0, "你确认要退出吗？", "提问", MsgIcon::Question, MsgButtons::YesNo});

  TFrmSelectBM departments(&owner);
  departments.Show();
  Settle();
  QWidget* window = ui.ViewOf(departments)->Window();
  const QPoint before = window->pos();
  const auto send = [](QWidget* to, QEvent::Type type, QPoint local, Qt::MouseButtons held) {
    QMouseEvent e(type, local, to->mapToGlobal(local), Qt::LeftButton, held, {});
    QCoreApplication::sendEvent(to, &e);
  };
  // Pressed on the title label, which passes the press on to the window.
  QWidget* label = WidgetOf(departments, *departments.Label1);
  send(label, QEvent::MouseButtonPress, label->rect().center(), Qt::LeftButton);
  const QPoint at = label->mapTo(window, label->rect().center());
  send(window, QEvent::MouseMove, at + QPoint(30, 40), Qt::LeftButton);
  send(window, QEvent::MouseButtonRelease, at + QPoint(30, 40), Qt::NoButton);
  EXPECT_EQ(window->pos(), before + QPoint(30, 40));
  departments.Hide();
}

}  // namespace
}  // namespace zid
