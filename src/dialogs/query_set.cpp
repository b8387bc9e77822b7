/*
 * Runs the modal condition builder. The user picks a field, a comparison and a value, and each add
 * appends a condition row to lvwLogic, preceded by a relation row once the list is not empty. The
 * list view is the only store of the conditions; Row, IsRelationRow and Conditions read its four
 * columns back. The popup menu edits, relinks or deletes rows. "查  询" builds the text into the
 * hidden memoResult through BuildConditionText and closes with mrOk.
 */
#include "dialogs/query_set.h"

#include "dialogs/color_option.h"
#include "dialogs/flat_dialog.h"

#include <algorithm>

namespace zid {
namespace {

constexpr std::string_view kChooseExpression = "请选择一个逻辑表达式。";

// Strips spaces, tabs and line breaks from both ends. Input that is all blank gives an empty
// string.
std::string Trim(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1));
}

// This is the right-hand column of buttons: all sit at x 528 with width 89, and each caller gives
// its top.
Button& AddButton(Control& parent, std::string name, std::string caption, int top) {
  Button& b = parent.Add<Button>(std::move(name), true);
  b.SetCaption(std::move(caption));
  b.SetBounds({528, top, 89, 25});
  b.SetBorderColor(clGreen);
  b.SetHandCursor(true);
  return b;
}

}  // namespace

TFrmQuerySet::TFrmQuerySet(Form* owner) : Form("FrmQuerySet", owner) {
  SetClientSize(629, 264);
  SetPosition(FormPosition::ScreenCenter);
  SetTitleBar(false);
  SetBorderStyle(BorderStyle::Single);
  SetKeyPreview(true);

  gbxGoodsInfo = &Add<GroupBox>("gbxGoodsInfo");
  gbxGoodsInfo->SetAlign(Align::Client);
  gbxGoodsInfo->SetColor(kWindowColor);
  gbxGoodsInfo->SetCaption("查询过滤条件设置：");
  Control& g = *gbxGoodsInfo;

  lblField = &g.Add<Label>("lblField");
  lblField->SetCaption("字段名称：");
  lblField->SetBounds({10, 18, 60, 12});
  cbxField = &g.Add<ComboBox>("cbxField");
  cbxField->SetStyle(ComboStyle::DropDownList);
  cbxField->SetBounds({10, 34, 194, 20});
  lblFactor = &g.Add<Label>("lblFactor");
  lblFactor->SetCaption("条件：");
  lblFactor->SetBounds({210, 18, 36, 12});
  cbxFactor = &g.Add<ComboBox>("cbxFactor");
  cbxFactor->SetStyle(ComboStyle::DropDownList);
  cbxFactor->SetBounds({210, 34, 148, 20});
  lblValue = &g.Add<Label>("lblValue");
  lblValue->SetCaption("值：");
  lblValue->SetBounds({364, 18, 24, 12});
  shpValue = &g.Add<Shape>("shpValue");
  shpValue->SetBounds({363, 33, 239, 22});
  shpValue->SetPenColor(clGreen);
  editValue = &g.Add<Edit>("editValue");
  editValue->SetBounds({364, 34, 237, 20});
  editValue->SetColor(clInfoBk);
  shpLine = &g.Add<Shape>("shpLine");
  shpLine->SetBounds({10, 62, 592, 1});
  shpLine->SetPenColor(clGreen);
  shpLogic = &g.Add<Shape>("shpLogic");
  shpLogic->SetBounds({9, 69, 504, 169});
  shpLogic->SetPenColor(clGreen);
  lvwLogic = &g.Add<ListView>("lvwLogic");
  lvwLogic->SetBounds({10, 70, 502, 167});
  lvwLogic->SetStyle(ViewStyle::Report);
  lvwLogic->SetReadOnly(true);
  lvwLogic->SetRowSelect(true);
  lvwLogic->SetColor(clInfoBk);
  lvwLogic->SetColumns({{"字段名称", 198}, {"条件", 100}, {"值", 79}, {"逻辑关系", 69}});

  btnAdd = &AddButton(g, "btnAdd", "加  入(&A)", 70);
  btnAdd->SetHint("加入逻辑表达式");
  btnModify = &AddButton(g, "btnModify", "修改 &M", 70);
  btnModify->SetHint("确认对逻辑表达式的修改");
  btnModify->SetWidth(64);
  btnModify->SetVisible(false);
  btnCancelModify = &AddButton(g, "btnCancelModify", "×", 70);
  btnCancelModify->SetHint("放弃对逻辑表达式的修改");
  btnCancelModify->SetBounds({594, 70, 23, 25});
  btnCancelModify->SetVisible(false);
  btnClear = &AddButton(g, "btnClear", "清  空(&C)", 104);
  btnQuery = &AddButton(g, "btnQuery", "查  询(&O)", 138);
  btnHelp = &AddButton(g, "btnHelp", "帮  助(&H)", 172);
  btnExit = &AddButton(g, "btnExit", "退  出(&X)", 206);
  btnExit->SetModalResult(mrCancel);
  memoResult = &g.Add<Memo>("memoResult");
  memoResult->SetVisible(false);

  pmnuSetField = &AddComponent<PopupMenu>("pmnuSetField");
  mnuAddField = &pmnuSetField->AddItem("mnuAddField", "加入字段表达式");
  pmnuSetField->AddSeparator("N1");
  mnuModifyField = &pmnuSetField->AddItem("mnuModifyField", "修改字段表达式");
  mnuModifyLogic = &pmnuSetField->AddItem("mnuModifyLogic", "修改逻辑表达式");
  mnuOr = &mnuModifyLogic->AddItem("mnuOr", "A 或者 B");
  mnuAnd = &mnuModifyLogic->AddItem("mnuAnd", "A 并且 B");
  pmnuSetField->AddSeparator("N2");
  mnuDelete = &pmnuSetField->AddItem("mnuDelete", "删除字段表达式");
  lvwLogic->SetPopupMenu(pmnuSetField);

  // Modifying a condition needs a condition row selected, changing a relation a relation row.
  const auto enableItems = [this] {
    const int sel = lvwLogic->ItemIndex();
    mnuModifyField->SetEnabled(sel >= 0 && !IsRelationRow(sel));
    mnuModifyLogic->SetEnabled(sel >= 0 && IsRelationRow(sel));
  };
  // Sets the initial state; after that, both opening the popup and each selection change recompute
  // it.
  enableItems();
  pmnuSetField->OnPopup = [enableItems](PopupMenu&) { enableItems(); };
  lvwLogic->OnSelectItem = [enableItems](ListView&, int, bool) { enableItems(); };
  mnuAddField->OnClick = [this](MenuItem&) { cbxField->SetFocus(); };
  mnuModifyField->OnClick = [this](MenuItem&) { mnuModifyFieldClick(); };
  mnuOr->OnClick = [this](MenuItem&) { SetRelation(kRelationOr); };
  mnuAnd->OnClick = [this](MenuItem&) { SetRelation(kRelationAnd); };
  mnuDelete->OnClick = [this](MenuItem&) { mnuDeleteClick(); };
  btnAdd->OnClick = [this](Control&) { btnAddClick(); };
  btnModify->OnClick = [this](Control&) { btnModifyClick(); };
  btnCancelModify->OnClick = [this](Control&) { btnCancelModifyClick(); };
  btnClear->OnClick = [this](Control&) { btnClearClick(); };
  btnQuery->OnClick = [this](Control&) { btnQueryClick(); };
  btnHelp->OnClick = [this](Control&) { btnHelpClick(); };
  // Choosing a new field clears the value typed for the previous one.
  cbxField->OnChange = [this](Control&) { editValue->SetText({}); };
  editValue->OnKeyPress = [this](Control&, char32_t& ch) {
    // Enter adds the condition, and setting ch to 0 keeps the key from being handled further.
    if (ch != U'\r') return;
    ch = 0;
    btnAddClick();
  };
  editValue->OnKeyUp = [this](Control&, KeyCode& key, ShiftState) {
    // The up arrow selects the whole value so it can be retyped.
    if (key == VK_UP) editValue->SelectAll();
  };
  OnKeyDown = [this](Control&, KeyCode& key, ShiftState shift) { FormKeyDown(key, shift); };
  OnShow = [this](Form&) { FormShow(); };

  ApplyDialogScheme(*this);
}

void TFrmQuerySet::Setup(std::string_view caption, std::vector<QueryField> fields,
                         const QueryConditionList& list, std::string helpText) {
  if (!Trim(caption).empty()) gbxGoodsInfo->SetCaption(std::string(caption));
  fields_ = std::move(fields);
  helpText_ = std::move(helpText);
  lvwLogic->ClearItems();
  for (const auto& row : list) AddRow(row);
}

// Fills the combos on each show with only the visible fields. Hidden fields stay in fields_, so
// preloaded rows that use them still resolve in BuildConditionText.
void TFrmQuerySet::FormShow() {
  std::vector<std::string> labels;
  for (const auto& f : fields_) {
    if (f.visible) labels.push_back(f.label);
  }
  cbxField->SetItems(std::move(labels));
  cbxFactor->SetItems(QueryFactorCaptions());
}

void TFrmQuerySet::FormKeyDown(KeyCode& key, ShiftState shift) {
  if (key == VK_ESCAPE) {
    key = 0;
    SetModalResult(mrCancel);
  } else if (key == VK_F2 && (shift & ssAlt)) {
    key = 0;
    // BuildText overwrites memoResult, so ConditionText afterwards returns this text even if the
    // dialog is then cancelled.
    BuildText();
    std::string text = ConditionText();
    FlatInputQuery("测试信息", "查询语句", text);  // a look only; the answer is dropped
  }
}

void TFrmQuerySet::AddRow(const QueryCondition& row) {
  // Column order is label, factor, value, relation; Row reads the columns back in the same order.
  lvwLogic->AddItem({row.fieldLabel, {row.factor, row.value, row.relation}});
}

QueryCondition TFrmQuerySet::Row(int i) const {
  return {lvwLogic->CellText(i, 0), lvwLogic->CellText(i, 1), lvwLogic->CellText(i, 2),
          lvwLogic->CellText(i, 3)};
}

bool TFrmQuerySet::IsRelationRow(int i) const {
  // A row is a relation row exactly when column 3 holds text, the same test
  // QueryCondition::IsRelation makes on its field.
  return !lvwLogic->CellText(i, 3).empty();
}

QueryConditionList TFrmQuerySet::Conditions() const {
  QueryConditionList list;
  for (int i = 0; i < lvwLogic->Count(); ++i) list.push_back(Row(i));
  return list;
}

std::string TFrmQuerySet::ConditionText() const {
  return Trim(memoResult->Text());
}

void TFrmQuerySet::BuildText() {
  memoResult->SetText(BuildConditionText(Conditions(), fields_));
}

void TFrmQuerySet::btnAddClick() {
  // Checks run in order: the value first, then both combo choices. Each failure warns and focuses
  // the control that needs filling.
  if (editValue->Text().empty()) {
    FlatWarning("请输入一个值。");
    editValue->SetFocus();
    return;
  }
  if (cbxField->ItemIndex() < 0 || cbxFactor->ItemIndex() < 0) {
    FlatWarning("请选择字段名称和条件。");
    (cbxField->ItemIndex() < 0 ? cbxField : cbxFactor)->SetFocus();
    return;
  }
  const QueryCondition row{cbxField->Text(), cbxFactor->Text(), editValue->Text(), {}};
  for (int i = 0; i < lvwLogic->Count(); ++i) {
    // Compares all four columns, so a relation row never matches the new row, whose relation is
    // empty.
    if (Row(i) != row) continue;
    // Only a repeat of the last row, outside modify mode, runs the query.
    if (i == lvwLogic->Count() - 1 && btnAdd->Visible()) {
      btnQueryClick();  // the same condition twice: the user means to query
    } else {
      FlatInformation("该逻辑表达式已经存在。");
    }
    return;
  }
  if (lvwLogic->Count() > 0) {
    // Example: after "或者" was last chosen, the choice offers "或者" first, then "并且".
    const std::string other(lastRelation_ == kRelationAnd ? kRelationOr : kRelationAnd);
    std::string chosen;
    // Cancelling the choice adds neither row.
    if (!FlatChooseQuery("选择框", "请选择一个逻辑关系：", {lastRelation_, other}, chosen)) return;
    lastRelation_ = chosen;
    AddRow({{}, {}, {}, chosen});
  }
  AddRow(row);
}

// In modify mode, 加入 is hidden and 修改 with × is shown in its place. btnAddClick reads btnAdd's
// visibility to know the mode.
void TFrmQuerySet::SetModifyMode(bool on) {
  btnAdd->SetVisible(!on);
  btnModify->SetVisible(on);
  btnCancelModify->SetVisible(on);
}

void TFrmQuerySet::mnuModifyFieldClick() {
  const int sel = lvwLogic->ItemIndex();
  if (sel < 0 || IsRelationRow(sel)) {
    FlatInformation(kChooseExpression);
    lvwLogic->SetFocus();
    return;
  }
  // Loads the selected condition into the editors and switches to modify mode. The row itself
  // changes only when 修改 is clicked.
  const QueryCondition row = Row(sel);
  const auto& labels = cbxField->Items();
  const auto& factors = cbxFactor->Items();
  cbxField->SetItemIndex(
      static_cast<int>(std::find(labels.begin(), labels.end(), row.fieldLabel) - labels.begin()));
  cbxFactor->SetItemIndex(
      static_cast<int>(std::find(factors.begin(), factors.end(), row.factor) - factors.begin()));
  editValue->SetText(row.value);
  SetModifyMode(true);
}

void TFrmQuerySet::btnModifyClick() {
  const int sel = lvwLogic->ItemIndex();
  // Writes to whichever row is selected at the time of the click. With no selection or a relation
  // row selected, it only leaves modify mode.
  if (sel >= 0 && !IsRelationRow(sel)) {
    lvwLogic->UpdateItem(sel, {cbxField->Text(), {cbxFactor->Text(), editValue->Text(), {}}});
  }
  SetModifyMode(false);
}

void TFrmQuerySet::btnCancelModifyClick() {
  SetModifyMode(false);
}

void TFrmQuerySet::SetRelation(std::string_view relation) {
  const int sel = lvwLogic->ItemIndex();
  // Acts only on a selected relation row; otherwise nothing happens.
  if (sel < 0 || !IsRelationRow(sel)) return;
  QueryCondition row = Row(sel);
  row.relation = std::string(relation);
  // Only column 3 is written, so the row stays a relation row with empty other columns.
  lvwLogic->UpdateItem(sel, {{}, {{}, {}, row.relation}});
}

void TFrmQuerySet::mnuDeleteClick() {
  const int sel = lvwLogic->ItemIndex();
  if (sel < 0) {
    FlatInformation(kChooseExpression);
    return;
  }
  // A relation takes the following condition with it. Example: in [A, 并且, B, 或者, C], deleting 并且
  // removes B and then itself, leaving [A, 或者, C].
  if (IsRelationRow(sel)) {
    if (!FlatConfirm("删除该逻辑关系，将同时删除与之关联的逻辑表达式。\r\n您确认继续吗？")) return;
    if (sel + 1 < lvwLogic->Count()) lvwLogic->DeleteItem(sel + 1);
    lvwLogic->DeleteItem(sel);
    return;
  }
  if (!FlatConfirm("您确认删除该逻辑表达式吗？")) return;
  lvwLogic->DeleteItem(sel);
  // A condition takes its preceding relation with it: deleting B from [A, 并且, B, 或者, C] leaves [A,
  // 或者, C]. Deleting A removes the 并且 that is now at row 0, leaving [B, 或者, C].
  if (sel > 0) {
    lvwLogic->DeleteItem(sel - 1);
  } else if (lvwLogic->Count() > 0 && IsRelationRow(0)) {
    lvwLogic->DeleteItem(0);
  }
}

void TFrmQuerySet::btnClearClick() {
  // Clears the rows only; lastRelation_ keeps the last choice.
  lvwLogic->ClearItems();
}

void TFrmQuerySet::btnQueryClick() {
  // Building before setting the result fills memoResult, so ConditionText has the text once the
  // modal call returns.
  BuildText();
  SetModalResult(mrOk);
}

void TFrmQuerySet::btnHelpClick() {
  FlatInformation("字段名称值的要求:\r\n" + helpText_);
}

}  // namespace zid
