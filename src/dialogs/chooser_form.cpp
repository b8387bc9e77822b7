/*
 * Builds the shared chooser dialog in code: a fixed 312x204 client area, the check list on top, a
 * one-pixel green line, and four flat buttons in a row beneath. Select-all and select-none tick
 * the list directly. OK goes to the concrete chooser's btnOkClick, while Cancel closes through its
 * modal result, mrCancel.
 */
#include "dialogs/chooser_form.h"

namespace zid {
namespace {

Button& FlatButton(Form& form, std::string name, std::string caption, int left) {
  Button& b = form.Add<Button>(std::move(name), true);
  b.SetCaption(std::move(caption));
  // All buttons sit at y 176 and are 70 by 22; their lefts 6, 82, 158 and 234 step by 76.
  b.SetBounds({left, 176, 70, 22});
  // ApplyDialogScheme looks for green borders and recolours them with the scheme's line colour.
  b.SetBorderColor(clGreen);
  b.SetHandCursor(true);
  return b;
}

}  // namespace

ChooserForm::ChooserForm(std::string name, Form* owner) : Form(std::move(name), owner) {
  SetCaption("选择项目");
  SetClientSize(312, 204);
  SetColor(kWindowColor);
  SetPosition(FormPosition::ScreenCenter);
  SetBorderStyle(BorderStyle::Dialog);
  // Key preview lets the form see keys before the focused control does.
  SetKeyPreview(true);

  ltvChoose = &Add<CheckListBox>("ltvChoose", true);
  ltvChoose->SetBounds({0, 0, 312, 169});
  ltvChoose->SetColor(kWindowColor);
  Shape1 = &Add<Shape>("Shape1");
  Shape1->SetBounds({0, 170, 312, 1});
  Shape1->SetPenColor(clGreen);
  btnAll = &FlatButton(*this, "btnAll", "全  选(&A)", 6);
  btnNone = &FlatButton(*this, "btnNone", "全不选(&N)", 82);
  btnOk = &FlatButton(*this, "btnOk", "确  定(&O)", 158);
  btnCancel = &FlatButton(*this, "btnCancel", "取  消(&C)", 234);
  // Cancel also answers the Esc key.
  btnCancel->SetModalResult(mrCancel);
  btnCancel->SetCancel(true);

  btnAll->OnClick = [this](Control&) {
    for (int i = 0; i < ltvChoose->Count(); ++i) ltvChoose->SetChecked(i, true);
  };
  btnNone->OnClick = [this](Control&) {
    for (int i = 0; i < ltvChoose->Count(); ++i) ltvChoose->SetChecked(i, false);
  };
  // The lambda calls the pure virtual at click time, after construction, so the derived override
  // runs.
  btnOk->OnClick = [this](Control&) { btnOkClick(); };
}

int ChooserForm::CheckedCount() const {
  int n = 0;
  for (int i = 0; i < ltvChoose->Count(); ++i) n += ltvChoose->Checked(i) ? 1 : 0;
  return n;
}

}  // namespace zid
