#pragma once
// TFrmQuerySet: the modal condition builder. The user composes field conditions joined by
// "并且"/"或者"; on "查  询(&O)" the list becomes the text of an SQL search condition.

#include <string>
#include <string_view>
#include <vector>

#include "dialogs/query_condition.h"
#include "platform/basic_controls.h"
#include "platform/buttons.h"
#include "platform/edits.h"
#include "platform/form.h"
#include "platform/lists.h"
#include "platform/menus.h"

namespace zid {

class TFrmQuerySet : public Form {
 public:
  explicit TFrmQuerySet(Form* owner);

  // Caption of the group box (blank keeps "查询过滤条件设置："), the offered fields, the
  // preloaded list and the help text.
  void Setup(std::string_view caption, std::vector<QueryField> fields,
             const QueryConditionList& list, std::string helpText);
  // The list as it stands, and the condition text built on confirmation (trimmed).
  QueryConditionList Conditions() const;
  std::string ConditionText() const;

  GroupBox* gbxGoodsInfo;
  Label* lblField;
  ComboBox* cbxField;
  Label* lblFactor;
  ComboBox* cbxFactor;
  Label* lblValue;
  Edit* editValue;
  Shape* shpValue;
  Shape* shpLine;
  ListView* lvwLogic;
  Shape* shpLogic;
  Button* btnAdd;
  Button* btnModify;
  Button* btnCancelModify;
  Button* btnClear;
  Button* btnQuery;
  Button* btnHelp;
  Button* btnExit;
  Memo* memoResult;
  PopupMenu* pmnuSetField;
  MenuItem* mnuAddField;
  MenuItem* mnuModifyField;
  MenuItem* mnuModifyLogic;
  MenuItem* mnuOr;
  MenuItem* mnuAnd;
  MenuItem* mnuDelete;

  // Handlers, as the buttons and menu items run them.
  void btnAddClick();
  void mnuModifyFieldClick();
  void btnModifyClick();
  void btnCancelModifyClick();
  void SetRelation(std::string_view relation);
  void mnuDeleteClick();
  void btnClearClick();
  void btnQueryClick();
  void btnHelpClick();

 private:
  void FormShow();
  void FormKeyDown(KeyCode& key, ShiftState shift);
  void BuildText();
  void SetModifyMode(bool on);
  void AddRow(const QueryCondition& row);
  QueryCondition Row(int i) const;
  bool IsRelationRow(int i) const;

  std::vector<QueryField> fields_;
  std::string helpText_;
  std::string lastRelation_{kRelationAnd};
};

}  // namespace zid
