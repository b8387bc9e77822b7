// Commands, keys and the small handlers of the pricing window's controls.

#include "lookup/dream_class.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/help_popup.h"
#include "tenorprice/tenor_price.h"

namespace zid {

// Built once and returned by reference, so every window shares one list.
const std::vector<std::string>& TFrmTenorPrice::HelpLines() {
  static const std::vector<std::string> lines = {
      "快捷键：",
      "    插  行: Ctrl+I",
      "    删  行: Ctrl+D",
      "    保  存: Ctrl+S",
      "    退  出: ESC",
      "    聚焦商品表格：     Ctrl+1",
      "    聚焦部门表格：     Ctrl+2",
      "    聚焦条码表格：     Ctrl+3",
      "    聚焦供应商表格：   Ctrl+4",
      "    聚焦商品捆绑表格： Ctrl+5",
      "    聚焦商品备注表格： Ctrl+6",
      "    复制部门价格： Ctrl+C",
      "数据导入:",
      "    商品编码导入方式：Ctrl+Shift+B",
      "    商品货号导入方式：Ctrl+Shift+H",
      "    导入文件必须是文本文件(*.txt)，数据格式为：",
      "    商品编码(或商品货号)",
      "    或",
      "    商品编码(或商品货号)，特供价，价格方式(定价用0表示，折扣率用1表示),",
      "    起始时间，结束时间，总限量，每客限量，时段限量,",
      "    限时限量价格，会员卡限次，负卖标志",
  };
  return lines;
}

void TFrmTenorPrice::BindHandlers() {
  OnKeyDown = [this](Control&, KeyCode& key, ShiftState shift) { FormKeyDown(key, shift); };
  OnShow = [this](Form&) { FormShow(); };

  btndq->OnClick = [this](Control&) { btndqClick(); };
  btnbm->OnClick = [this](Control&) { btnbmClick(); };
  btnym->OnClick = [this](Control&) { btnymClick(); };
  btnfirst->OnClick = [this](Control&) { btnfirstClick(); };
  btnprior->OnClick = [this](Control&) { btnpriorClick(); };
  btnnext->OnClick = [this](Control&) { btnnextClick(); };
  btnlast->OnClick = [this](Control&) { btnlastClick(); };
  btnbillno->OnClick = [this](Control&) { btnbillnoClick(); };
  btndate->OnClick = [this](Control&) { btndateClick(); };
  btnInsert->OnClick = [this](Control&) { btnInsertClick(); };
  btnDelete->OnClick = [this](Control&) { btnDeleteClick(); };
  btnExit->OnClick = [this](Control&) { btnExitClick(); };
  btnhand->OnClick = [this](Control&) { btnhandClick(); };
  tbnsp->OnClick = [this](Control&) { tbnspClick(); };
  // ToolButton5 opens the bill note panel and FlatSpeedButton2 closes it; edits in the note and in
  // either date picker mark the bill changed.
  ToolButton5->OnClick = [this](Control&) { PanlDjbz->Show(); };
  FlatSpeedButton2->OnClick = [this](Control&) { PanlDjbz->Hide(); };
  Label4->OnDblClick = [this](Control&) { DBGrid1->SetVisible(!DBGrid1->Visible()); };
  MemoDjbz->OnChange = [this](Control&) { modified = true; };
  dtpqs->OnChange = [this](Control&) { modified = true; };
  dtpjs->OnChange = [this](Control&) { modified = true; };

  N1->OnClick = [this](MenuItem&) { acg_sp->ChooseColumns(); };
  N2->OnClick = [this](MenuItem&) { acg_bm->ChooseColumns(); };
  N3->OnClick = [this](MenuItem&) { acg_tm->ChooseColumns(); };
  N4->OnClick = [this](MenuItem&) { acg_gys->ChooseColumns(); };

  // At most one of the three grids shows; a tab named otherwise hides all three.
  FtcTm->OnChange = [this](Control&) {
    const std::string& tab = FtcTm->Tabs().at(static_cast<size_t>(FtcTm->TabIndex()));
    acg_tm->SetVisible(tab == "条码信息");
    acg_kb->SetVisible(tab == "商品捆绑");
    acg_sx->SetVisible(tab == "属性信息");
  };
  // Notebook page N belongs to tab N, so both must keep the same order.
  FtcGys->OnChange = [this](Control&) { NotebookGys->SetPageIndex(FtcGys->TabIndex()); };

  // The highlight follows the current row, whether a click or a key moved it.
  acg_sp->OnClick = [this](Control&) { HighlightGoodsRow(); };
  acg_sp->OnRowChanged = [this](StringGrid&, int) { HighlightGoodsRow(); };
  // Every key in the goods and department grids marks the bill changed; typed text arrives
  // as key presses only.
  acg_sp->OnKeyDown = [this](Control&, KeyCode&, ShiftState) { modified = true; };
  acg_sp->OnKeyPress = [this](Control&, char32_t&) { modified = true; };
  acg_sp->OnRowChanging = [this](StringGrid&, int oldRow, int newRow, bool& allow) {
    acg_spRowChanging(oldRow, newRow, allow);
  };
  // Row 3 takes typing when row 2 has a goods code and row 3 lacks its code or its name. A row
  // holding both is a finished goods line and stays closed.
  acg_sp->OnCanEditCell = [this](StringGrid& g, int row, int, bool& canEdit) {
    // Only the entry row (or an inserted one) takes typing, and only on an editable bill;
    // the header row counts as a filled upper neighbour.
    const bool filled = !g.Cell(sp::kCode, row).empty() && !g.Cell(sp::kName, row).empty();
    canEdit = !executed && !g.Cell(sp::kCode, row - 1).empty() && !filled;
  };
  acg_bm->OnKeyDown = [this](Control&, KeyCode&, ShiftState) { modified = true; };
  acg_bm->OnKeyPress = [this](Control&, char32_t&) { modified = true; };
  // A department cell is editable only on an unexecuted bill, in a row with a department code,
  // between the first and last editable columns.
  acg_bm->OnCanEditCell = [this](StringGrid& g, int row, int col, bool& canEdit) {
    canEdit = !executed && !g.Cell(dept::kCode, row).empty() && col >= dept::kFirstEditable &&
              col <= dept::kLastEditable;
  };
  acg_bm->OnCellChanging = [this](StringGrid&, int oldRow, int oldCol, int newRow, int newCol,
                                  bool& allow) {
    acg_bmCellChanging(oldRow, oldCol, newRow, newCol, allow);
  };
  tv_goods->OnExpanding = [this](TreeView&, TreeNode& node, bool& allow) {
    tv_goodsExpanding(node, allow);
  };

  // Sizes the user may not go below: a header row and one body row.
  acg_sp->OnResize = [this](Control&) {
    // The floor is one header row plus one body row and a small margin. PanelTm keeps a larger
    // margin around its grid.
    const int least = acg_sp->FixedRowHeight() + acg_sp->DefaultRowHeight() + 4;
    if (acg_sp->Height() < least) acg_sp->SetHeight(least);
  };
  PanelTm->OnResize = [this](Control&) {
    const int least = acg_tm->FixedRowHeight() + acg_tm->DefaultRowHeight() + 24;
    if (PanelTm->Height() < least) PanelTm->SetHeight(least);
  };
  // The operator's name stays at the bottom bar's right edge, also when the goods tree
  // panel beside the editor comes or goes and only the bar changes width.
  const auto keepPanel3Right = [this](Control&) {
    Panel3->SetLeft(PanelB->Width() - Panel3->Width());
  };
  PanelMain->OnResize = keepPanel3Right;
  PanelB->OnResize = keepPanel3Right;
}

bool TFrmTenorPrice::LookupListOpen() const {
  // Before creation makes the lookup, there is no list, so this gives false.
  return dream_ && dream_->ListVisible();
}

void TFrmTenorPrice::FormKeyDown(KeyCode& key, ShiftState shift) {
  const bool ctrl = (shift & ssCtrl) != 0;
  // The import mode switch comes before the lookup check, so it works even while the list shows: H
  // picks goods numbers, B picks goods codes.
  if (ctrl && (shift & ssShift) && (key == VkOf('H') || key == VkOf('B'))) {
    importByGoodsNumber = key == VkOf('H');
    key = 0;
    Inform(importByGoodsNumber ? "启用商品货号导入方式!" : "启用商品编码导入方式!");
    return;
  }
  // While the lookup list shows, every other key is left to it, so Escape closes the list, not the
  // window.
  if (LookupListOpen()) return;
  if (key == VK_ESCAPE) {
    key = 0;
    btnExitClick();
    return;
  }
  if (!ctrl) return;
  if (key >= VkOf('1') && key <= VkOf('6')) {
    // Ctrl+3 gives 3, which is the barcode grid in FocusKey.
    const int digit = key - VkOf('0');
    key = 0;
    FocusKey(digit);
  } else if (key == VkOf('I')) {
    key = 0;
    if (btnInsert->Enabled()) btnInsertClick();
  } else if (key == VkOf('D')) {
    key = 0;
    btnDeleteClick();
  } else if (key == VkOf('S')) {
    key = 0;
    if (btnSaveBill->Enabled()) btnSaveBill->Click();
  }
}

// Selecting a tab runs its change handling, so the grid or page in front matches it.
void TFrmTenorPrice::ShowTab(const std::string& tab) {
  // A tab that FtcTm lacks is looked up on FtcGys.
  TabControl* tabs = FtcTm->IndexOfTab(tab) >= 0 ? FtcTm : FtcGys;
  tabs->SetTabIndex(tabs->IndexOfTab(tab));
  if (tabs->OnChange) tabs->OnChange(*tabs);
}

void TFrmTenorPrice::FocusKey(int digit) {
  switch (digit) {
    case 1: {
      acg_sp->SetFocus();
      int row = 0;
      while (row < acg_sp->RowCount() && !acg_sp->Cell(sp::kCode, row).empty()) ++row;
      acg_sp->SetCurrent(sp::kNumber, row);
      break;
    }
    case 2:
      acg_bm->SetFocus();
      // Columns 0 and 1 are skipped, so the cursor lands on column 2.
      if (acg_bm->Col() < 2) acg_bm->SetCol(2);
      break;
    case 3:
      ShowTab("条码信息");
      acg_tm->SetFocus();
      break;
    case 4:
      ShowTab("供应商信息");
      if (acg_gys->Col() < 2) acg_gys->SetCol(2);
      acg_gys->SetFocus();
      break;
    case 5:
      ShowTab("商品捆绑");
      acg_kb->SetFocus();
      break;
    case 6:
      ShowTab("定价备注");
      memospbz->SetFocus();
      break;
    default: break;
  }
}

void TFrmTenorPrice::btnExitClick() {
  // Closing runs FormClose, which saves the layout first.
  if (Ask("你确认要退出" + Title() + "吗？", "提问")) Close();
}

void TFrmTenorPrice::btnhandClick() {
  THelpPopup popup(this, HelpLines());
  popup.ShowModal();
}

void TFrmTenorPrice::tbnspClick() {
  // The tree panel and its splitter follow the button's down state together.
  PanelRight->SetVisible(tbnsp->Down());
  FlatSplitter1->SetVisible(tbnsp->Down());
}

void TFrmTenorPrice::btnInsertClick() {
  Control* focused = ActiveControl();
  // The command goes by the focused grid: the department grid duplicates its line and the goods
  // grid inserts a goods line. The detail grids only mark the bill changed, and any other focus
  // does nothing.
  if (focused == acg_bm) {
    DuplicateDepartmentLine();
  } else if (focused == acg_sp) {
    InsertGoodsLine();
  } else if (focused == acg_tm || focused == acg_kb || focused == acg_sx || focused == acg_gys) {
    modified = true;
  }
}

void TFrmTenorPrice::btnDeleteClick() {
  Control* focused = ActiveControl();
  // Deleting follows the same routing as inserting.
  if (focused == acg_bm) {
    DeleteDepartmentLine();
  } else if (focused == acg_sp) {
    DeleteGoodsLine();
  } else if (focused == acg_tm || focused == acg_kb || focused == acg_sx || focused == acg_gys) {
    modified = true;
  }
}

void TFrmTenorPrice::Inform(const std::string& text) const {
  Ui().ShowMessage({Handle(), text, "提示", MsgIcon::Information, MsgButtons::Ok});
}

void TFrmTenorPrice::Warn(const std::string& text, const std::string& caption) const {
  Ui().ShowMessage({Handle(), text, caption, MsgIcon::Warning, MsgButtons::Ok});
}

bool TFrmTenorPrice::Ask(const std::string& text, const std::string& caption) const {
  // True only when the user answers "是".
  return Ui().ShowMessage({Handle(), text, caption, MsgIcon::Question, MsgButtons::YesNo}) ==
         MsgAnswer::Yes;
}

}  // namespace zid
