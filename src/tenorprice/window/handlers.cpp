// The window's event wiring: which handler each control's events reach, and the message
// boxes the window owns.

#include "tenorprice/grid_columns.h"
#include "tenorprice/tenor_price.h"

namespace zid {

void TFrmTenorPrice::BindHandlers() {
  OnKeyDown = [this](Control&, KeyCode& key, ShiftState shift) { FormKeyDown(key, shift); };
  OnShow = [this](Form&) { FormShow(); };
  BindCommands();
  BindBillCommands();
  BindGrids();
  BindPanels();
}

// The toolbar, the column-chooser menu and the bill's own edits.
void TFrmTenorPrice::BindCommands() {
  btndq->OnClick = [this](Control&) { btndqClick(); };
  btnbm->OnClick = [this](Control&) { btnbmClick(); };
  ToolButton2->OnClick = [this](Control&) { ToolButton2Click(); };
  btnimport->OnClick = [this](Control&) { btnimportClick(); };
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
  ToolButton5->OnClick = [this](Control&) { PanlDjbz->Show(); };
  FlatSpeedButton2->OnClick = [this](Control&) { PanlDjbz->Hide(); };
  Label4->OnDblClick = [this](Control&) { DBGrid1->SetVisible(!DBGrid1->Visible()); };
  MemoDjbz->OnChange = [this](Control&) { state_.modified = true; };
  dtpqs->OnChange = [this](Control&) { state_.modified = true; };
  dtpjs->OnChange = [this](Control&) { state_.modified = true; };
  dtpqs->OnExit = [this](Control&) { dtpqsExit(); };
  dtpjs->OnExit = [this](Control&) { dtpjsExit(); };

  N1->OnClick = [this](MenuItem&) { acg_sp->ChooseColumns(); };
  N2->OnClick = [this](MenuItem&) { acg_bm->ChooseColumns(); };
  N3->OnClick = [this](MenuItem&) { acg_tm->ChooseColumns(); };
  N4->OnClick = [this](MenuItem&) { acg_gys->ChooseColumns(); };
  N7->OnClick = [this](MenuItem&) { N7Click(); };
}

// Saving and executing share one handler, which tells them apart by the button.
void TFrmTenorPrice::BindBillCommands() {
  btnSaveBill->OnClick = [this](Control& sender) { btnExeBillClick(sender); };
  btnExeBill->OnClick = [this](Control& sender) { btnExeBillClick(sender); };
  btnDelBill->OnClick = [this](Control&) { btnDelBillClick(); };
}

void TFrmTenorPrice::BindGrids() {
  // The highlight follows the current row, whether a click or a key moved it.
  acg_sp->OnClick = [this](Control&) { HighlightGoodsRow(); };
  acg_sp->OnRowChanged = [this](StringGrid&, int) { HighlightGoodsRow(); };
  // Every key in the goods and department grids marks the bill changed; typed text arrives
  // as key presses only.
  acg_sp->OnKeyDown = [this](Control&, KeyCode& key, ShiftState shift) {
    acg_spKeyDown(key, shift);
  };
  acg_sp->OnKeyPress = [this](Control&, char32_t& key) { acg_spKeyPress(key); };
  acg_sp->OnRowChanging = [this](StringGrid&, int oldRow, int newRow, bool& allow) {
    acg_spRowChanging(oldRow, newRow, allow);
  };
  acg_sp->OnCellChanging = [this](StringGrid&, int oldRow, int oldCol, int newRow, int newCol,
                                  bool& allow) {
    acg_spCellChanging(oldRow, oldCol, newRow, newCol, allow);
  };
  acg_sp->OnCanEditCell = [this](StringGrid&, int row, int col, bool& canEdit) {
    acg_spCanEditCell(row, col, canEdit);
  };
  acg_bm->OnKeyDown = [this](Control&, KeyCode& key, ShiftState shift) {
    acg_bmKeyDown(key, shift);
  };
  acg_bm->OnKeyPress = [this](Control&, char32_t& key) { acg_bmKeyPress(key); };
  acg_bm->OnCanEditCell = [this](StringGrid&, int row, int col, bool& canEdit) {
    acg_bmCanEditCell(row, col, canEdit);
  };
  acg_bm->OnCellChanging = [this](StringGrid&, int oldRow, int oldCol, int newRow, int newCol,
                                  bool& allow) {
    acg_bmCellChanging(oldRow, oldCol, newRow, newCol, allow);
  };
  tv_goods->OnExpanding = [this](TreeView&, TreeNode& node, bool& allow) {
    tv_goodsExpanding(node, allow);
  };
  tv_goods->OnKeyDown = [this](Control&, KeyCode& key, ShiftState shift) {
    tv_goodsKeyDown(key, shift);
  };
  tv_goods->OnDblClick = [this](Control&) { tv_goodsDblClick(); };
}

// The detail tabs, and sizes the user may not go below: a header row and one body row.
void TFrmTenorPrice::BindPanels() {
  FtcTm->OnChange = [this](Control&) {
    const std::string& tab = FtcTm->Tabs().at(static_cast<size_t>(FtcTm->TabIndex()));
    acg_tm->SetVisible(tab == "条码信息");
    acg_kb->SetVisible(tab == "商品捆绑");
    acg_sx->SetVisible(tab == "属性信息");
  };
  FtcGys->OnChange = [this](Control&) { NotebookGys->SetPageIndex(FtcGys->TabIndex()); };
  acg_sp->OnResize = [this](Control&) {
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

void TFrmTenorPrice::Inform(const std::string& text) const {
  Ui().ShowMessage({Handle(), text, "提示", MsgIcon::Information, MsgButtons::Ok});
}

void TFrmTenorPrice::Warn(const std::string& text, const std::string& caption) const {
  Ui().ShowMessage({Handle(), text, caption, MsgIcon::Warning, MsgButtons::Ok});
}

bool TFrmTenorPrice::Ask(const std::string& text, const std::string& caption) const {
  return Ui().ShowMessage({Handle(), text, caption, MsgIcon::Question, MsgButtons::YesNo}) ==
         MsgAnswer::Yes;
}

bool TFrmTenorPrice::AskBeforeDiscarding(const std::string& text,
                                         const std::string& caption) const {
  MessageBoxRequest request{Handle(), text, caption, MsgIcon::Question, MsgButtons::YesNo};
  request.defaultAnswer = MsgAnswer::No;
  return Ui().ShowMessage(request) == MsgAnswer::Yes;
}

}  // namespace zid
