/*
 * Forwards the chooser and layout calls to TFrmChooseDBFields and column_layout, and builds the
 * condition builder's fields from the grid's columns. Query hands the kept list to the dialog so
 * it opens on the last confirmed conditions, and replaces that list only after OK.
 */
#include "grids/db_grid.h"

#include "dialogs/choose_db_fields.h"
#include "dialogs/query_set.h"
#include "grids/column_layout.h"
#include "platform/form.h"

namespace zid {

bool TAdvDBGridEh::ChooseColumns() {
  TFrmChooseDBFields dialog(OwnerForm(), *this);
  return dialog.ShowModal() == mrOk;
}

void TAdvDBGridEh::LoadColumnLayout(std::string_view fileName, std::string_view section,
                                    std::string_view folder) {
  LoadLayout(*this, fileName, section, folder);
}

void TAdvDBGridEh::SaveColumnLayout(std::string_view fileName, std::string_view section,
                                    std::string_view folder) const {
  SaveLayout(*this, fileName, section, folder);
}

std::vector<QueryField> TAdvDBGridEh::QueryFields() const {
  std::vector<QueryField> fields;
  for (const auto& c : Columns()) {
    // Without a data source every field counts as a string field.
    const bool isString = !DataSource() || DataSource()->IsStringField(c.fieldName);
    fields.push_back({c.title, c.fieldName, isString, c.visible});
  }
  return fields;
}

bool TAdvDBGridEh::Query(std::string_view caption, std::string& condition) {
  TFrmQuerySet dialog(OwnerForm());
  dialog.Setup(caption, QueryFields(), conditions_, {});
  if (dialog.ShowModal() != mrOk) return false;
  conditions_ = dialog.Conditions();
  condition = dialog.ConditionText();
  return true;
}

}  // namespace zid
