#pragma once
// The common body of the two column choosers: caption "选择项目", a check list of columns,
// a green line and the four flat buttons.

#include "platform/basic_controls.h"
#include "platform/buttons.h"
#include "platform/form.h"
#include "platform/lists.h"

namespace zid {

class ChooserForm : public Form {
 public:
  ChooserForm(std::string name, Form* owner);

  CheckListBox* ltvChoose;
  Shape* Shape1;
  Button* btnAll;
  Button* btnNone;
  Button* btnOk;
  Button* btnCancel;

  // Number of ticked items.
  int CheckedCount() const;

 protected:
  // "确  定(&O)": the concrete chooser writes the ticks back to its grid.
  virtual void btnOkClick() = 0;
};

}  // namespace zid
