#pragma once
// TFrmChooseDBFields: which columns of a data grid are shown. More columns than the grid's
// frozen ones must stay ticked.

#include "dialogs/chooser_form.h"
#include "platform/data_grid.h"

namespace zid {

class TFrmChooseDBFields : public ChooserForm {
 public:
  TFrmChooseDBFields(Form* owner, DataGrid& grid);

 protected:
  void btnOkClick() override;

 private:
  void FormShow();
  DataGrid& grid_;
};

}  // namespace zid
