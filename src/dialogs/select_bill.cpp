/*
 * Shows a read-only grid of bill rows held in cdsbills, whose fields come from BillFields and
 * match the grid's column names. The dialog closes with mrOk from 确定, or from a double-click on a
 * row that has a bill number. It closes with mrCancel from 取消. The constructor creates the data
 * set empty, and the grid reads it through billsSource_.
 */
#include "dialogs/select_bill.h"

namespace zid {

// Gives the field names, types and sizes of cdsbills; each name matches a grid column added in the
// constructor.
std::vector<FieldDef> TFrmSelectBill::BillFields() {
  return {{"f_djh", FieldType::Text, 10},
          {"f_zdrq", FieldType::Text, 8},
          {"f_zdrbm", FieldType::Text, 8},
          {"f_zdrmc", FieldType::Text, 8},
          {"f_djbz", FieldType::Text, 200}};
}

TFrmSelectBill::TFrmSelectBill(Form* owner) : Form("FrmSelectBill", owner) {
  SetCaption("单据选择");
  SetBorderStyle(BorderStyle::Dialog);
  SetTitleBarButtons(false);
  SetClientSize(402, 318);
  SetColor(kWindowColor);
  SetPosition(FormPosition::ScreenCenter);

  Panel1 = &Add<Panel>("Panel1");
  Panel1->SetHeight(56);
  Panel1->SetAlign(Align::Bottom);
  Panel1->SetColor(kWindowColor);
  btnOk = &Panel1->Add<Button>("btnOk", true);
  btnOk->SetCaption("确  定(&O)");
  btnOk->SetBounds({96, 16, 75, 25});
  btnOk->SetBorderColor(clGreen);
  btnOk->SetDefault(true);
  btnOk->SetModalResult(mrOk);
  btnCancel = &Panel1->Add<Button>("btnCancel", true);
  btnCancel->SetCaption("取  消(&C)");
  btnCancel->SetBounds({232, 16, 75, 25});
  btnCancel->SetBorderColor(clGreen);
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(mrCancel);

  dgdView = &Add<TAdvDBGridEh>("dgdView");
  dgdView->SetAlign(Align::Client);
  dgdView->SetColor(kWindowColor);
  dgdView->SetTitleColor(clGreen);
  dgdView->SetReadOnly(true);
  dgdView->rowSelect = true;
  dgdView->SetFooterRowCount(1);
  dgdView->SetFooterColor(clYellow);
  dgdView->AddColumn("f_djh", "单据号", 67);
  dgdView->AddColumn("f_zdrq", "制单日期");
  dgdView->AddColumn("f_zdrbm", "制单人编码", 41);
  dgdView->AddColumn("f_zdrmc", "制单人名称", 66);
  dgdView->AddColumn("f_djbz", "单据备注", 152);
  for (const auto& f : BillFields()) cdsbills.AddField(f.name, f.type, f.size);
  // Created after all fields are added, so the data set starts empty with exactly this layout.
  cdsbills.CreateDataSet();
  dgdView->SetDataSource(&billsSource_);
  dgdView->OnDblClick = [this](Control&) { dgdViewDblClick(); };
  SetActiveControl(dgdView);  // the list takes the keys when the dialog opens
}

// The list outlives its grid's data source member only until here.
TFrmSelectBill::~TFrmSelectBill() {
  dgdView->SetDataSource(nullptr);
}

void TFrmSelectBill::dgdViewDblClick() {
  // Confirms only when the set is not empty and its current row has a bill number; otherwise the
  // double-click does nothing.
  if (!cdsbills.IsEmpty() && !cdsbills.FieldByName("f_djh").IsNull()) SetModalResult(mrOk);
}

}  // namespace zid
