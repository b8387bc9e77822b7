// The user's input through the widgets reaches the models' user actions: typing (keys and
// input-method text), clicks on cells and tabs, boxes and modal runs.

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include "platform/buttons.h"
#include "platform/edits.h"
#include "platform/string_grid.h"
#include "platform/tabs.h"
#include "qt/grid_canvas.h"
#include "qt_fixture.h"

namespace zid {
namespace {

// Sends an input-method event carrying only a commit string, the way a finished composition
// arrives in one piece instead of as key presses.
void Commit(QWidget* w, const QString& text) {
  QInputMethodEvent e;
  e.setCommitString(text);
  QCoreApplication::sendEvent(w, &e);
}

class Interaction : public QtTest {
 protected:
  Interaction() {
    form.SetClientSize(420, 300);
    grid = &form.Add<StringGrid>("acg", 4, 5);
    grid->SetBounds({0, 0, 420, 150});
    grid->SetEditingOn(true);
    grid->SetColumnReadOnly(3, true);
    grid->SetColumnHeader(1, "商品编码");
    edit = &form.Add<Edit>("edt");
    edit->SetBounds({10, 160, 200, 22});
    tabs = &form.Add<TabControl>("Ftc");
    tabs->SetBounds({10, 190, 300, 60});
    tabs->SetTabs({"条码信息", "商品捆绑", "属性信息"});
    ok = &form.Add<Button>("btnOk");
    ok->SetCaption("确  定(&O)");
    ok->SetModalResult(mrOk);
    ok->SetBounds({320, 260, 90, 28});
  }
  QWidget* Show() {
    form.Show();
    Settle();
    return WidgetOf(form, *grid);
  }
  Form form{"FrmTest"};
  StringGrid* grid;
  Edit* edit;
  TabControl* tabs;
  Button* ok;
};

// A grid with only a vertical scroll bar still scrolls sideways to the current cell.
TEST_F(Interaction, AGridWithoutAHorizontalBarFollowsTheCurrentCell) {
  // Four columns of 200 pixels make 800 pixels in a 420-pixel grid, so column 3 lies off screen.
  // With no horizontal bar shown, only the grid's own following of the current cell can scroll to
  // it.
  for (int c = 0; c < 4; ++c) grid->SetColumnWidth(c, 200);
  grid->SetScrollBars(ScrollBars::Vertical);
  auto* canvas = static_cast<GridCanvas*>(Show());
  EXPECT_FALSE(canvas->horizontalScrollBar()->isVisible());
  EXPECT_EQ(canvas->horizontalScrollBar()->value(), 0);
  grid->SetCurrent(3, 1);
  Settle();
  EXPECT_GT(canvas->horizontalScrollBar()->value(), 0);
}

TEST_F(Interaction, TypingIntoTheGridEditsTheModelsCell) {
  auto* canvas = static_cast<GridCanvas*>(Show());
  int edited = 0;
  grid->OnCellEdited = [&](StringGrid&, int, int) { ++edited; };
  const QRect cell = canvas->CellRect(1, 2);
  // CellRect takes column then row, so this click makes column 1, row 2 current.
  QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_EQ(grid->Row(), 2);
  ASSERT_EQ(grid->Col(), 1);
  // Plain keys and committed input-method text append to the same cell: "80" then "号码" gives
  // "80号码". Editing stays on, and OnCellEdited fired at least once.
  QTest::keyClicks(canvas, "80");
  Commit(canvas, "号码");  // an input method's text arrives whole
  EXPECT_EQ(grid->Cell(1, 2), "80号码");
  EXPECT_TRUE(grid->Editing());
  EXPECT_GT(edited, 0);
  QTest::keyClick(canvas, Qt::Key_Escape);
  EXPECT_EQ(grid->Cell(1, 2), "") << "Esc gives back the text the editor opened with";
  // Two Right presses move from column 1 to the read-only column 3.
  QTest::keyClick(canvas, Qt::Key_Right);
  QTest::keyClick(canvas, Qt::Key_Right);
  ASSERT_EQ(grid->Col(), 3);
  QTest::keyClicks(canvas, "5");
  EXPECT_EQ(grid->Cell(3, 2), "") << "a read-only column takes no typing";
}

TEST_F(Interaction, EditsTakeKeysAndInputMethodText) {
  Show();
  auto* line = static_cast<QLineEdit*>(WidgetOf(form, *edit));
  // Backspace removes a whole Chinese character, and the model's Text and the QLineEdit agree
  // afterwards.
  QTest::keyClicks(line, "ab");
  Commit(line, "价格");
  EXPECT_EQ(edit->Text(), "ab价格");
  QTest::keyClick(line, Qt::Key_Backspace);
  EXPECT_EQ(edit->Text(), "ab价");
  EXPECT_EQ(line->text(), QString("ab价"));
  EXPECT_EQ(form.ActiveControl(), edit);
}

TEST_F(Interaction, ARefusedTabChangeGoesBack) {
  Show();
  int changes = 0;
  // OnChanging runs while TabIndex still names the tab being left, so only leaving tab 1 is
  // refused. The click to tab 1 passes, and the click to tab 2 leaves both the model and the bar
  // on tab 1, with OnChange counted once.
  tabs->OnChanging = [&](Control&, bool& allow) { allow = tabs->TabIndex() != 1; };
  tabs->OnChange = [&](Control&) { ++changes; };
  auto* bar = WidgetOf(form, *tabs)->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  EXPECT_EQ(tabs->TabIndex(), 1);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
  EXPECT_EQ(tabs->TabIndex(), 1);
  EXPECT_EQ(bar->currentIndex(), 1);
  EXPECT_EQ(changes, 1);
}

TEST_F(Interaction, AModalFormRunsUntilItsButtonOrCloseBoxEndsIt) {
  // Later runs the click once ShowModal's loop is running; clicking before that would have no
  // modal run to end.
  Later([&] {
    auto* b = qobject_cast<QPushButton*>(WidgetOf(form, *ok));
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
  });
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_FALSE(ui.ViewOf(form)->Window()->isVisible());
  // Closing the window through its close box ends a second modal run with mrCancel.
  Later([&] { ui.ViewOf(form)->Window()->close(); });
  EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST_F(Interaction, MessageBoxesAnswerAsTheUserDid) {
  MessageBoxRequest question{0, "你确认要退出吗？", "提问", MsgIcon::Question, MsgButtons::YesNo};
  AnswerBox("是(&Y)");
  EXPECT_EQ(ui.ShowMessage(question), MsgAnswer::Yes);
  AnswerBox("否(&N)");
  EXPECT_EQ(ui.ShowMessage(question), MsgAnswer::No);

  // A flat box with custom buttons still answers Enter and Esc with enterAnswer and escapeAnswer,
  // even though neither answer belongs to its buttons. Clicking a custom button returns that
  // button's answer.
  MessageBoxRequest flat;
  flat.text = "删除该逻辑关系吗？";
  flat.caption = "询问";
  flat.buttons = MsgButtons::Custom;
  flat.flat = true;
  flat.customButtons = {{"是(&Y)", MsgAnswer::Yes}, {"不(&N)", MsgAnswer::No}};
  flat.enterAnswer = MsgAnswer::Ok;
  flat.escapeAnswer = MsgAnswer::Cancel;
  AnswerBox("", Qt::Key_Return);
  EXPECT_EQ(ui.ShowMessage(flat), MsgAnswer::Ok) << "Enter answers OK whatever the buttons";
  AnswerBox("", Qt::Key_Escape);
  EXPECT_EQ(ui.ShowMessage(flat), MsgAnswer::Cancel);
  AnswerBox("不(&N)");
  EXPECT_EQ(ui.ShowMessage(flat), MsgAnswer::No);
}

TEST_F(Interaction, InputAndChoiceBoxesReturnWhatWasConfirmed) {
  InputRequest input;
  input.caption = "入帐日";
  input.prompt = "请输入制单日期";
  input.value = "2024";
  QTimer::singleShot(20, qApp, [] {  // after the box has settled its caret
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    auto* line = box->findChild<QLineEdit*>();
    // The typed "0105" lands after the prefilled "2024", so the box's caret starts at the end of
    // the value and the confirmed value is "20240105".
    QTest::keyClicks(line, "0105");
    QTest::keyClick(box, Qt::Key_Return);
  });
  ASSERT_TRUE(ui.InputText(input));
  EXPECT_EQ(input.value, "20240105");

  ChoiceRequest choice;
  choice.items = {"并且", "或者"};
  // Esc cancels the choice and ChooseItem returns false. Confirming without moving chooses the
  // first item.
  AnswerBox("", Qt::Key_Escape);
  EXPECT_FALSE(ui.ChooseItem(choice));
  AnswerBox("确认(&O)");
  ASSERT_TRUE(ui.ChooseItem(choice));
  EXPECT_EQ(choice.chosen, "并且");
}

}  // namespace
}  // namespace zid
