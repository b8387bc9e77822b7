/*
 * A column chooser for a data grid. On show it lists the grid's untagged columns with their
 * visibility ticked. OK writes the ticks back, but only when more columns are ticked than the grid
 * has frozen.
 */
#include "dialogs/choose_db_fields.h"

#include "dialogs/color_option.h"
#include "dialogs/flat_dialog.h"

namespace zid {

TFrmChooseDBFields::TFrmChooseDBFields(Form* owner, DataGrid& grid)
    : ChooserForm("FrmChooseDBFields", owner), grid_(grid) {
  ApplyDialogScheme(*this);
  OnShow = [this](Form&) { FormShow(); };
}

void TFrmChooseDBFields::FormShow() {
  ltvChoose->ClearItems();
  for (int c = 0; c < grid_.ColumnCount(); ++c) {
    // Tagged columns are skipped. Each item keeps its column index as data, so OK maps back to the
    // right column despite the gaps.
    if (grid_.Column(c).tag != 0) continue;
    ltvChoose->AddItem(grid_.Column(c).title, c, grid_.Column(c).visible);
  }
}

void TFrmChooseDBFields::btnOkClick() {
  // e.g. with 2 frozen columns, at least 3 ticks are needed.
  if (CheckedCount() <= grid_.FrozenCols()) {
    FlatMessageDlg("所选列数必须大于固定列数!", MsgDlgType::Warning, mbOK);
    return;
  }
  try {
    for (int i = 0; i < ltvChoose->Count(); ++i) {
      grid_.SetColumnVisible(static_cast<int>(ltvChoose->ItemData(i)), ltvChoose->Checked(i));
    }
  } catch (const std::exception& e) {
    FlatMessageDlg(e.what(), MsgDlgType::Error, mbOK);
  }
  SetModalResult(mrOk);
}

}  // namespace zid
