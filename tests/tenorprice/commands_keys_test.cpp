// The keyboard map, the shortcut help and the window's small commands.

#include <gtest/gtest.h>

#include "tenorprice/dialogs/help_popup.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/window_fixture.h"

namespace zid::testing {
namespace {

class Keys : public WindowTest {
 protected:
  // Each test starts in modify mode on one sample bill. The ASSERT stops the test if the window
  // did not open.
  void SetUp() override {
    server.bills = {SampleBill("0000000001", 2)};
    w = Open(kModeModi);
    ASSERT_NE(w, nullptr);
  }
  // Parses a name such as "Ctrl+Shift+B" into a key code and a shift state, fails the test if the
  // name does not parse, and sends the key to `c`.
  bool Key(Control& c, const char* keys) {
    KeyCode key = 0;
    ShiftState shift = 0;
    EXPECT_TRUE(ParseKeyName(keys, key, shift)) << keys;
    return c.UserKey(key, shift);
  }
  TFrmTenorPrice* w = nullptr;
};

TEST_F(Keys, CtrlShiftSwitchesTheImportKeyAlways) {
  // The import-key switch answers both on the window and on a grid.
  Key(*w, "Ctrl+Shift+B");
  EXPECT_EQ(Messages().back(), "启用商品编码导入方式!");
  Key(*w->acg_bm, "Ctrl+Shift+H");
  EXPECT_EQ(Messages().back(), "启用商品货号导入方式!");
  EXPECT_EQ(ui.Shown().back().caption, "提示");
}

TEST_F(Keys, CtrlDigitsFocusTheGridsAndTheirTabs) {
  // Ctrl+1 lands on the goods grid's entry row, row 3, in the number column.
  Key(*w, "Ctrl+1");
  EXPECT_EQ(w->ActiveControl(), w->acg_sp);
  EXPECT_EQ(w->acg_sp->Row(), 3) << "the entry row";
  EXPECT_EQ(w->acg_sp->Col(), sp::kNumber);

  // Starting from column 2 shows that Ctrl+2 does not move the cursor back to column 0 or 1.
  w->acg_bm->SetCurrent(2, 2, false);
  Key(*w, "Ctrl+2");
  EXPECT_EQ(w->ActiveControl(), w->acg_bm);
  EXPECT_GE(w->acg_bm->Col(), 2);

  // Ctrl+5 and Ctrl+3 switch the same tab control between the bundle grid and tab 0. Only the grid
  // of the selected tab is visible.
  Key(*w, "Ctrl+5");
  EXPECT_EQ(w->FtcTm->Tabs()[static_cast<size_t>(w->FtcTm->TabIndex())], "商品捆绑");
  EXPECT_TRUE(w->acg_kb->Visible());
  EXPECT_FALSE(w->acg_tm->Visible());
  EXPECT_EQ(w->ActiveControl(), w->acg_kb);
  Key(*w, "Ctrl+3");
  EXPECT_EQ(w->FtcTm->TabIndex(), 0);
  EXPECT_TRUE(w->acg_tm->Visible());
  EXPECT_FALSE(w->acg_kb->Visible());
  EXPECT_EQ(w->ActiveControl(), w->acg_tm);

  // Ctrl+6 shows the second supplier page with its note. Ctrl+Alt+4 returns to the first page and
  // its grid.
  Key(*w, "Ctrl+6");
  EXPECT_EQ(w->FtcGys->TabIndex(), 1);
  EXPECT_EQ(w->NotebookGys->PageIndex(), 1);
  EXPECT_EQ(w->ActiveControl(), w->memospbz);
  Key(*w, "Ctrl+Alt+4");
  EXPECT_EQ(w->FtcGys->TabIndex(), 0);
  EXPECT_EQ(w->NotebookGys->PageIndex(), 0);
  EXPECT_EQ(w->ActiveControl(), w->acg_gys);
  EXPECT_GE(w->acg_gys->Col(), 2);
}

TEST_F(Keys, ShortcutsRespectTheButtonsState) {
  int saves = 0;
  // The save button's handler is replaced, so the count shows whether a shortcut reached the
  // button. Read-only mode disables the button and with it the shortcut.
  w->btnSaveBill->OnClick = [&](Control&) { ++saves; };
  Key(*w, "Ctrl+S");
  Key(*w->acg_sp, "Ctrl+Shift+S");
  EXPECT_EQ(saves, 2);
  w->SetReadOnlyBill(true);
  Key(*w, "Ctrl+S");
  EXPECT_EQ(saves, 2) << "a disabled save button cannot be reached by its key";

  // Clicking a cell puts the department grid's cursor on row 2. Insert and delete then act on that
  // row.
  w->acg_bm->UserClickCell(dept::kStartTime, 2);
  const int rows = w->acg_bm->RowCount();
  Key(*w->acg_bm, "Ctrl+I");
  EXPECT_EQ(w->acg_bm->RowCount(), rows) << "insert is disabled";
  w->SetReadOnlyBill(false);
  Key(*w->acg_bm, "Ctrl+I");
  EXPECT_EQ(w->acg_bm->RowCount(), rows + 1);
  // Deleting asks for confirmation first. The queued Yes lets it go through.
  ui.QueueAnswer("你确实要删除当前行吗？", MsgAnswer::Yes);
  Key(*w->acg_bm, "Ctrl+D");
  EXPECT_EQ(w->acg_bm->Cell(dept::kCode, 4), "");
}

TEST_F(Keys, EscAsksToLeaveWithOrWithoutModifiers) {
  // Esc with or without Shift or Ctrl asks the same Yes/No question. Answering No keeps the
  // window.
  for (const char* keys : {"Esc", "Shift+Esc", "Ctrl+Esc"}) {
    ui.QueueAnswer("你确认要退出", MsgAnswer::No);
    Key(*w->acg_sp, keys);
    EXPECT_EQ(ui.Shown().back().caption, "提问") << keys;
    EXPECT_EQ(ui.Shown().back().buttons, MsgButtons::YesNo);
  }
  EXPECT_FALSE(w->Released());
  ui.QueueAnswer("你确认要退出", MsgAnswer::Yes);
  Key(*w, "Esc");
  EXPECT_TRUE(w->Released());
}

TEST_F(Keys, TheHelpPopupListsTheShortcutsAndClosesOnAnyKey) {
  ui.OnModal("RopHelp", [](Form& f) {
    auto& help = dynamic_cast<THelpPopup&>(f);
    EXPECT_EQ(help.lblText->Caption().substr(0, 12), "快捷键：");
    EXPECT_NE(help.lblText->Caption().find("    商品货号导入方式：Ctrl+Shift+H"),
              std::string::npos);
    // Any key closes the popup, even one with no command.
    help.UserKey(VkOf('Q'), ssNone);
  });
  w->btnhand->UserClick();
  EXPECT_EQ(ui.ModalForms().back(), "RopHelp");
  EXPECT_EQ(TFrmTenorPrice::HelpLines().size(), 21u);
}

TEST_F(Keys, PanelsFollowTheirSwitches) {
  // The panel is set to 260 so the test can check that hiding and showing it twice keeps its
  // width.
  w->PanelRight->SetWidth(260);
  w->tbnsp->UserClick();
  EXPECT_TRUE(w->PanelRight->Visible() && w->FlatSplitter1->Visible());
  w->tbnsp->UserClick();
  EXPECT_FALSE(w->PanelRight->Visible() || w->FlatSplitter1->Visible());
  w->tbnsp->UserClick();
  EXPECT_EQ(w->PanelRight->Width(), 260) << "the tree keeps its width";

  // ToolButton5 shows the note panel. Double-clicking Label4 shows the raw price grid, and
  // FlatSpeedButton2 hides the note panel again.
  w->ToolButton5->UserClick();
  EXPECT_TRUE(w->PanlDjbz->Visible());
  w->Label4->UserDblClick();
  EXPECT_TRUE(w->DBGrid1->Visible());
  EXPECT_EQ(w->DBGrid1->RowCount(), 4) << "the raw price lines";
  w->FlatSpeedButton2->UserClick();
  EXPECT_FALSE(w->PanlDjbz->Visible());
}

TEST_F(Keys, TheHostsResizeKeepsTheMakerAtTheRightEdge) {
  // The host's resize message carries 500 and 800. The main panel takes 800 as its width, and
  // Panel3's right edge is moved to PanelB's width.
  w->SendMessage(ZID_WM_RESIZE_PANEL, 500, 800);
  EXPECT_EQ(w->PanelMain->Width(), 800);
  EXPECT_EQ(w->Panel3->Left() + w->Panel3->Width(), w->PanelB->Width());
}

}  // namespace
}  // namespace zid::testing
