/*
 * Dialog for picking a price-adjustment type and a period from two client data sets that the
 * caller fills. FillLists turns each record into a combo item, in record order, so an item's index
 * plus one is its record number. Each combo's change handler looks the chosen text back up in its
 * data set and copies that record's fields into the read-only edits. The hidden edtxh and edtdqbm
 * carry the chosen period's serial and code. The three buttons close the dialog with mrYes, mrNo
 * or mrCancel.
 */
#include "tenorprice/dialogs/adjust_type_dialog.h"

#include "common/number_helpers.h"
#include "common/text_helpers.h"
#include "platform/number_text.h"

namespace zid {
namespace {

Label& AddLabel(Control& parent, const char* name, const char* caption, Rect r) {
  Label& l = parent.Add<Label>(name);
  l.SetCaption(caption);
  l.SetBounds(r);
  return l;
}

Edit& AddReadOnly(Control& parent, const char* name, Rect r) {
  Edit& e = parent.Add<Edit>(name, true);
  e.SetBounds(r);
  e.SetReadOnly(true);
  e.SetColor(kWindowColor);
  return e;
}

Button& AddButton(Control& parent, const char* name, const char* caption, const char* hint,
                  int left, int result) {
  Button& b = parent.Add<Button>(name, true);
  b.SetCaption(caption);
  b.SetHint(hint);
  // All three buttons share one row at y 128; only their left edge and modal result differ.
  b.SetBounds({left, 128, 80, 25});
  b.SetBorderColor(clGreen);
  b.SetModalResult(result);
  return b;
}

}  // namespace

TFrmTjlx::TFrmTjlx(Form* owner) : Form("FrmTjlx", owner) {
  SetCaption("特价类型，档期选择");
  SetBorderStyle(BorderStyle::Dialog);
  SetPosition(FormPosition::ScreenCenter);
  SetColor(kWindowColor);
  SetClientSize(320, 170);

  AddLabel(*this, "Label1", "特价类型", {16, 16, 48, 12});
  cbtjlx = &Add<ComboBox>("cbtjlx", true);
  cbtjlx->SetStyle(ComboStyle::DropDownList);
  cbtjlx->SetBounds({72, 12, 120, 20});
  // The combos start disabled and stay that way unless FillLists finds records for them.
  cbtjlx->SetEnabled(false);
  AddLabel(*this, "Label2", "限购天数", {200, 16, 48, 12});
  edttjxc = &AddReadOnly(*this, "edttjxc", {252, 12, 52, 20});
  AddLabel(*this, "Label3", "特价档期", {16, 48, 48, 12});
  cbtjdq = &Add<ComboBox>("cbtjdq", true);
  cbtjdq->SetStyle(ComboStyle::DropDownList);
  cbtjdq->SetBounds({72, 44, 120, 20});
  cbtjdq->SetEnabled(false);
  AddLabel(*this, "Label4", "起始日期", {16, 80, 48, 12});
  edtqsrq = &AddReadOnly(*this, "edtqsrq", {72, 76, 80, 20});
  AddLabel(*this, "Label5", "结束日期", {168, 80, 48, 12});
  edtjsrq = &AddReadOnly(*this, "edtjsrq", {224, 76, 80, 20});
  // edtxh and edtdqbm are never shown; cbtjdqChange keeps them holding the chosen period's serial
  // and code.
  edtxh = &AddReadOnly(*this, "edtxh", {200, 44, 40, 20});
  edtxh->Hide();
  edtdqbm = &AddReadOnly(*this, "edtdqbm", {248, 44, 56, 20});
  edtdqbm->Hide();

  btnOk = &AddButton(*this, "btnOk", "确定(&O)", "选取类型及档期", 16, mrYes);
  btnNoPeriod = &AddButton(*this, "btnNoPeriod", "无档期(&C)", "取消类型及档期", 120, mrNo);
  btnReturn = &AddButton(*this, "btnReturn", "返回(&E)", "返回原状态", 224, mrCancel);
  btnReturn->SetCancel(true);
  btnOk->SetDefault(true);  // Enter takes the chosen type and period

  cbtjlx->OnChange = [this](Control&) { cbtjlxChange(); };
  cbtjdq->OnChange = [this](Control&) { cbtjdqChange(); };
}

std::string TFrmTjlx::PeriodText(const std::string& code, const std::string& serial) {
  // Serial "0" gives the bare code, so "A1" with "0" shows "A1" and "A1" with "3" shows "A1_3";
  // cbtjdqChange reads both forms back.
  return serial == "0" ? code : code + "_" + serial;
}

void TFrmTjlx::FillLists() {
  std::vector<std::string> types;
  // An inactive data set adds no items, which leaves its combo disabled.
  if (cdstjlx.Active()) {
    for (cdstjlx.First(); !cdstjlx.Eof(); cdstjlx.Next()) {
      types.push_back(cdstjlx.FieldByName("f_lxbm").AsString() + " " +
                      cdstjlx.FieldByName("f_lxmc").AsString());
    }
  }
  std::vector<std::string> periods;
  if (cdstjdq.Active()) {
    for (cdstjdq.First(); !cdstjdq.Eof(); cdstjdq.Next()) {
      periods.push_back(PeriodText(cdstjdq.FieldByName("f_dqbm").AsString(),
                                   cdstjdq.FieldByName("f_xh").AsString()));
    }
  }
  // An empty list leaves its combo disabled and its edits as they were, because the change handler
  // is not run for it.
  if (!types.empty()) {
    cbtjlx->SetEnabled(true);
    cbtjlx->SetItems(std::move(types));
    cbtjlx->SetItemIndex(0);
    // Called directly so that the limit edit matches the first item as soon as the lists are
    // filled.
    cbtjlxChange();
  }
  if (!periods.empty()) {
    cbtjdq->SetEnabled(true);
    cbtjdq->SetItems(std::move(periods));
    cbtjdq->SetItemIndex(0);
    cbtjdqChange();
  }
}

int TFrmTjlx::TypeItem(const std::string& code) {
  if (!cdstjlx.Active() || !cdstjlx.Locate("f_lxbm", Variant(code))) return -1;
  // RecNo counts from 1 and combo items from 0, and FillLists adds items in record order.
  return static_cast<int>(cdstjlx.RecNo()) - 1;
}

int TFrmTjlx::PeriodItem(const std::string& code, int serial) {
  if (!cdstjdq.Active()) return -1;
  // This walk moves the cdstjdq cursor, and the match is left as the current record.
  for (cdstjdq.First(); !cdstjdq.Eof(); cdstjdq.Next()) {
    if (cdstjdq.FieldByName("f_dqbm").AsString() == code &&
        cdstjdq.FieldByName("f_xh").AsString() == std::to_string(serial)) {
      return static_cast<int>(cdstjdq.RecNo()) - 1;
    }
  }
  return -1;
}

void TFrmTjlx::cbtjlxChange() {
  // The item text is the code, a blank and the name; only the code before the blank is looked up.
  const std::string code = CodeBeforeSpace(cbtjlx->Text());
  if (cdstjlx.Active() && cdstjlx.Locate("f_lxbm", Variant(code))) {
    edttjxc->SetText(cdstjlx.FieldByName("f_xc").AsString());
  } else {
    edttjxc->SetText("");
  }
}

void TFrmTjlx::cbtjdqChange() {
  const std::string& text = cbtjdq->Text();
  // "A1_3" splits into code "A1" and serial 3. Text with no "_" is all code with serial 0, which
  // matches a period whose f_xh is "0".
  const size_t mark = text.find('_');
  const std::string code = text.substr(0, mark);
  std::int64_t serial = 0;
  // Only up to 10 characters after the "_" are parsed, and text that does not parse counts as
  // serial 0.
  if (mark != std::string::npos && !TryParseInt64(text.substr(mark + 1, 10), serial)) serial = 0;
  const int item = PeriodItem(code, static_cast<int>(serial));
  if (item >= 0) {
    // Positions the data set on the matching record before its fields are read.
    cdstjdq.SetRecNo(static_cast<size_t>(item) + 1);
    edtqsrq->SetText(cdstjdq.FieldByName("f_qsrq").AsString());
    edtjsrq->SetText(cdstjdq.FieldByName("f_jsrq").AsString());
    edtxh->SetText(cdstjdq.FieldByName("f_xh").AsString());
    edtdqbm->SetText(cdstjdq.FieldByName("f_dqbm").AsString());
  } else {
    edtqsrq->SetText("");
    edtjsrq->SetText("");
    edtdqbm->SetText("");
    // With no period matched, the serial edit reads "0" rather than staying empty.
    edtxh->SetText("0");
  }
}

}  // namespace zid
