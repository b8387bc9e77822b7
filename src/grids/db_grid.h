#pragma once
// TAdvDBGridEh: the data grid as the module's windows use it: the column chooser, the column
// layout in the settings file, and the query operation that opens the condition builder
// over the grid's fields and keeps the last confirmed condition list.

#include <string>
#include <string_view>
#include <vector>

#include "dialogs/query_condition.h"
#include "platform/data_grid.h"

namespace zid {

class TAdvDBGridEh : public DataGrid {
 public:
  using DataGrid::DataGrid;

  bool ChooseColumns();
  void LoadColumnLayout(std::string_view fileName, std::string_view section,
                        std::string_view folder = {});
  void SaveColumnLayout(std::string_view fileName, std::string_view section,
                        std::string_view folder = {}) const;

  // The fields the condition builder offers: one per column, its title as the label and
  // its field name as the expression written into the condition.
  std::vector<QueryField> QueryFields() const;
  // Opens TFrmQuerySet with `caption` over the grid's fields and the kept list. On
  // confirmation returns true with the trimmed condition text and keeps the list; on
  // cancel returns false and keeps the earlier list.
  bool Query(std::string_view caption, std::string& condition);
  const QueryConditionList& KeptConditions() const { return conditions_; }

 private:
  QueryConditionList conditions_;
};

}  // namespace zid
