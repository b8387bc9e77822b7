// The commands of the toolbar and the keyboard map: shortcuts, focus keys, inserting and
// deleting the focused grid's line, the shortcut help, leaving the window.

#include "lookup/dream_class.h"
#include "tenorprice/dialogs/help_popup.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/tenor_price.h"

namespace zid {

// HelpLines builds the list once, on the first call, and keeps it for the life of the program.
// btnhandClick passes it to the help popup, which shows the lines in this order.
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

// FormKeyDown uses this test so that Escape and the Ctrl shortcuts are left alone while dream_'s
// list is open. When dream_ is null, the list counts as closed.
bool TFrmTenorPrice::LookupListOpen() const {
  return dream_ && dream_->ListVisible();
}

void TFrmTenorPrice::FormKeyDown(KeyCode& key, ShiftState shift) {
  const bool ctrl = (shift & ssCtrl) != 0;
  // The import switch is checked before LookupListOpen, so Ctrl+Shift+H and Ctrl+Shift+B work even
  // while the lookup list is open. H sets importByGoodsNumber to true and B sets it to false.
  // Setting key to 0 consumes the key.
  if (ctrl && (shift & ssShift) && (key == VkOf('H') || key == VkOf('B'))) {
    state_.importByGoodsNumber = key == VkOf('H');
    key = 0;
    Inform(state_.importByGoodsNumber ? "启用商品货号导入方式!" : "启用商品编码导入方式!");
    return;
  }
  if (LookupListOpen()) return;
  if (key == VK_ESCAPE) {
    key = 0;
    btnExitClick();
    return;
  }
  if (!ctrl) return;
  // The offset from VkOf('0') becomes the digit that FocusKey takes. For example, Ctrl+3 gives 3,
  // which shows the barcode tab.
  if (key >= VkOf('1') && key <= VkOf('6')) {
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
  // A caption that FtcTm lacks is looked up in FtcGys without a check that it is there.
  TabControl* tabs = FtcTm->IndexOfTab(tab) >= 0 ? FtcTm : FtcGys;
  tabs->SetTabIndex(tabs->IndexOfTab(tab));
  if (tabs->OnChange) tabs->OnChange(*tabs);
}

void TFrmTenorPrice::FocusKey(int digit) {
  switch (digit) {
    case 1: {
      acg_sp->SetFocus();
      // The scan starts at row 0 and stops at the first row with an empty code. For example, if
      // rows 0 to 3 have codes, the cursor lands on row 4. If every row is filled, row equals
      // RowCount.
      int row = 0;
      while (row < acg_sp->RowCount() && !acg_sp->Cell(sp::kCode, row).empty()) ++row;
      acg_sp->SetCurrent(sp::kNumber, row);
      break;
    }
    case 2:
      acg_bm->SetFocus();
      // Columns 0 and 1 are skipped; focus starts at column 2 or further right.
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
  if (AskBeforeDiscarding("你确认要退出" + Title() + "吗？", "提问")) Close();
}

void TFrmTenorPrice::btnhandClick() {
  THelpPopup popup(this, HelpLines());
  popup.ShowModal();
}

void TFrmTenorPrice::tbnspClick() {
  PanelRight->SetVisible(tbnsp->Down());
  FlatSplitter1->SetVisible(tbnsp->Down());
}

void TFrmTenorPrice::btnInsertClick() {
  Control* focused = ActiveControl();
  // Only the department and goods grids get a real insert or delete. The other four grids only
  // mark the bill as modified.
  if (focused == acg_bm) {
    DuplicateDepartmentLine();
  } else if (focused == acg_sp) {
    InsertGoodsLine();
  } else if (focused == acg_tm || focused == acg_kb || focused == acg_sx || focused == acg_gys) {
    state_.modified = true;
  }
}

void TFrmTenorPrice::btnDeleteClick() {
  Control* focused = ActiveControl();
  if (focused == acg_bm) {
    DeleteDepartmentLine();
  } else if (focused == acg_sp) {
    DeleteGoodsLine();
  } else if (focused == acg_tm || focused == acg_kb || focused == acg_sx || focused == acg_gys) {
    state_.modified = true;
  }
}

}  // namespace zid
