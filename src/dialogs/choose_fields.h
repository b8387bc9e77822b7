#pragma once
// TFrmChooseFields: which columns of a string grid are shown. Columns with a chooser flag
// (tag) are never offered; any number of columns may stay ticked, none included.

#include "dialogs/chooser_form.h"
#include "platform/string_grid.h"

namespace zid {

class TFrmChooseFields : public ChooserForm {
 public:
  TFrmChooseFields(Form* owner, StringGrid& grid);
  // The item text of a column: its plain header and, for each further header row whose
  // trimmed text differs from the trimmed header, "|" and that row's text.
  static std::string ItemText(const StringGrid& grid, int col);

 protected:
  void btnOkClick() override;

 private:
  void FormShow();
  StringGrid& grid_;
};

}  // namespace zid
