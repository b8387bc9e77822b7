#include "grids/column_grid.h"

#include "dialogs/choose_fields.h"
#include "grids/column_layout.h"
#include "platform/form.h"

namespace zid {

void TAdvColumnGrid::AfterArrowKey(KeyCode key, int fromCol) {
  if (key != VK_LEFT && key != VK_RIGHT) return;
  int dir = key == VK_RIGHT ? 1 : -1;
  int c = Col();
  // Two passes over the columns at most: there and back.
  for (int guard = 2 * ColCount(); !Column(c).visible && guard > 0; --guard) {
    if (dir < 0 && c <= FixedCols()) dir = 1;
    if (dir > 0 && c >= ColCount() - 1) dir = -1;
    if (c + dir < FixedCols() || c + dir >= ColCount()) break;
    c += dir;
  }
  if (c != Col() && Column(c).visible && SetCurrent(c, Row())) return;
  if (!Column(Col()).visible) SetCurrent(fromCol, Row(), false);
}

bool TAdvColumnGrid::ChooseColumns() {
  TFrmChooseFields dialog(OwnerForm(), *this);
  return dialog.ShowModal() == mrOk;
}

void TAdvColumnGrid::LoadColumnLayout(std::string_view fileName, std::string_view section,
                                      std::string_view folder) {
  LoadLayout(*this, fileName, section, folder);
}

void TAdvColumnGrid::SaveColumnLayout(std::string_view fileName, std::string_view section,
                                      std::string_view folder) const {
  SaveLayout(*this, fileName, section, folder);
}

}  // namespace zid
