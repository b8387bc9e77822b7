/*
 * A column chooser for a string grid. Items are built from each untagged column's header rows. OK
 * applies all ticks between one BeginUpdate and EndUpdate, with no minimum count.
 */
#include "dialogs/choose_fields.h"

#include "dialogs/color_option.h"
#include "grids/column_layout.h"

namespace zid {
namespace {

std::string Trimmed(std::string_view s) {
  // Only space, tab, CR and LF are trimmed here.
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1));
}

}  // namespace

TFrmChooseFields::TFrmChooseFields(Form* owner, StringGrid& grid)
    : ChooserForm("FrmChooseFields", owner), grid_(grid) {
  OnShow = [this](Form&) { FormShow(); };
}

std::string TFrmChooseFields::ItemText(const StringGrid& grid, int col) {
  const std::string header = PlainHeaderText(grid.Column(col).header);
  std::string text = header;
  // Row 0 is left out; fixed rows 1 onward are compared with the header after trimming. e.g.
  // header "Price" and row 1 "Cost" give "Price|Cost", while a row equal to the header adds
  // nothing. The row text is appended untrimmed.
  for (int r = 1; r < grid.FixedRows(); ++r) {
    if (Trimmed(grid.Cell(col, r)) != Trimmed(header)) text += "|" + grid.Cell(col, r);
  }
  return text;
}

void TFrmChooseFields::FormShow() {
  ltvChoose->ClearItems();
  for (int c = 0; c < grid_.ColCount(); ++c) {
    if (grid_.Column(c).tag != 0) continue;
    ltvChoose->AddItem(ItemText(grid_, c), c, grid_.Column(c).visible);
  }
  // The scheme is applied on every show, after the items are filled.
  ApplyDialogScheme(*this);
}

void TFrmChooseFields::btnOkClick() {
  grid_.BeginUpdate();
  for (int i = 0; i < ltvChoose->Count(); ++i) {
    grid_.SetColumnVisible(static_cast<int>(ltvChoose->ItemData(i)), ltvChoose->Checked(i));
  }
  grid_.EndUpdate();
  SetModalResult(mrOk);
}

}  // namespace zid
