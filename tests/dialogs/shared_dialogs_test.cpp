// The data-grid chooser, the busy window and the bill selection dialog.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dialogs/hint.h"
#include "dialogs/select_bill.h"
#include "dialogs/settings_sandbox.h"
#include "grids/db_grid.h"
#include "platform/errors.h"
#include "platform/lists.h"

namespace zid {
namespace {

// Tests the data grid's column chooser, BusyWindow with the hint form it shows, and
// TFrmSelectBill, each inside a shown window over the sandbox settings folder. Modal dialogs run
// through handlers registered with ui.OnModal, which act as the user and then press a button; the
// test checks the grid or dialog state afterwards.
class SharedDialogs : public SettingsSandbox {
 protected:
  SharedDialogs() { window.Show(); }
  Form window{"FrmClHint"};
};

// The column tagged 1 is left out, so three of the four columns are offered, and one column is
// frozen. Unchecking two leaves one chosen, which is not more than the one frozen column, so OK
// warns and the dialog stays open. Rechecking them and unchecking the first leaves two, which is
// accepted and hides column 0.
TEST_F(SharedDialogs, DataGridChooserNeedsMoreColumnsThanTheFrozenOnes) {
  auto& grid = window.Add<TAdvDBGridEh>("dgd");
  grid.AddColumn("f_a", "甲");
  grid.AddColumn("f_b", "乙");
  grid.AddColumn("f_c", "丙").tag = 1;
  grid.AddColumn("f_d", "丁");
  grid.SetFrozenCols(1);
  ui.OnModal("FrmChooseDBFields", [this](Form& f) {
    auto& list = *f.FindAs<CheckListBox>("ltvChoose");
    EXPECT_EQ(list.Count(), 3) << "tag 1 is never offered";
    list.UserSetChecked(1, false);
    list.UserSetChecked(2, false);
    f.FindAs<Button>("btnOk")->UserClick();
    EXPECT_EQ(ui.ShownTexts().back(), "所选列数必须大于固定列数!");
    EXPECT_EQ(ui.Shown().back().caption, "警告");
    EXPECT_EQ(f.ModalResult(), mrNone) << "the dialog stays open";
    list.UserSetChecked(1, true);
    list.UserSetChecked(2, true);
    list.UserSetChecked(0, false);
    f.FindAs<Button>("btnOk")->UserClick();
  });
  EXPECT_TRUE(grid.ChooseColumns());
  EXPECT_FALSE(grid.Column(0).visible);
  EXPECT_TRUE(grid.Column(1).visible);
}

// An Error thrown while a BusyWindow exists ends the command with no message, and unwinding the
// BusyWindow clears FrmHint. Once no busy window exists, an Error thrown from a click is shown
// with its text.
TEST_F(SharedDialogs, ErrorsAreSilentWhileABusyWindowExists) {
  auto& button = window.Add<Button>("btnImport");
  button.OnClick = [this](Control&) {
    BusyWindow busy(&window, "正在处理，请稍候...");
    EXPECT_EQ(FrmHint(), &busy.Window());
    throw Error("导入失败");
  };
  button.UserClick();
  EXPECT_TRUE(ui.Shown().empty()) << "the error ended the command silently";
  EXPECT_EQ(FrmHint(), nullptr);

  auto& later = window.Add<Button>("btnbm");
  later.OnClick = [](Control&) { throw Error("您选中的部门分类和已有部门分类不一致！"); };
  later.UserClick();
  EXPECT_EQ(ui.ShownTexts(), std::vector<std::string>{"您选中的部门分类和已有部门分类不一致！"});
}

TEST_F(SharedDialogs, BusyWindowPlacesItsAnimation) {
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  {
    TFrmHint hint(&window);
    EXPECT_EQ(hint.Animate1->Common(), CommonAnimation::FindFolder);
    EXPECT_EQ(hint.Animate1->Bounds(), (Rect{16, 20, 80, 50}));
    EXPECT_EQ(hint.Label1->Left(), 116);
    EXPECT_EQ(hint.Label1->Top(), 40);
  }
  std::filesystem::create_directories("Resource");
  std::ofstream("Resource/Turtle.avi") << "avi";
  {
    TFrmHint hint(&window);
    EXPECT_EQ(hint.Animate1->FileName(), "Resource/Turtle.avi");
    EXPECT_EQ(hint.Animate1->Bounds(), (Rect{32, 2, 80, 50}));
    EXPECT_EQ(hint.Label1->Left(), 93);
    EXPECT_EQ(hint.Label1->Top(), 69);
    EXPECT_TRUE(hint.Animate1->Active());
  }
  std::filesystem::current_path(cwd);
}

// The bill dialog has no title bar buttons. Double-clicking row 1 closes it with mrOk and moves
// the data set to that bill. On an empty list a double-click leaves the dialog open, so Cancel
// ends it with mrCancel.
TEST_F(SharedDialogs, BillSelectionClosesOnADoubleClickedBill) {
  TFrmSelectBill dialog(&window);
  EXPECT_FALSE(dialog.TitleBarButtons());
  PacketBuilder b(TFrmSelectBill::BillFields());
  b.AddRow();
  b.SetText(0, "0000000007");
  b.SetText(1, "20080115");
  b.AddRow();
  b.SetText(0, "0000000009");
  dialog.cdsbills.SetData(b.Build());

  ui.OnModal("FrmSelectBill", [&](Form&) { dialog.dgdView->UserDblClickRow(1); });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(dialog.cdsbills.FieldByName("f_djh").AsString(), "0000000009");
  EXPECT_EQ(dialog.dgdView->CellText(0, 1), "20080115");

  dialog.cdsbills.SetData(DataPacket::Empty(TFrmSelectBill::BillFields()));
  ui.OnModal("FrmSelectBill", [&](Form&) {
    dialog.dgdView->UserDblClick();
    EXPECT_EQ(dialog.ModalResult(), mrNone) << "an empty list does nothing";
    dialog.btnCancel->UserClick();
  });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
}

}  // namespace
}  // namespace zid
