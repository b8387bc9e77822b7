#pragma once
// A client data set as the data source of a data grid: rows are its records in the current
// order, the current row is its cursor. Cell texts come from a snapshot of the records taken
// when the records change, so drawing never moves the cursor.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/client_data_set.h"
#include "platform/data_grid.h"

namespace zid {

class DataSetSource : public GridDataSource {
 public:
  explicit DataSetSource(ClientDataSet& dataSet);
  ~DataSetSource() override;
  DataSetSource(const DataSetSource&) = delete;
  DataSetSource& operator=(const DataSetSource&) = delete;

  // Float fields shown with this many decimals, rounded as "0.00" rounds (2); -1, the
  // default: in their shortest form.
  void SetFloatDecimals(int decimals);

  int RecordCount() const override;
  int CurrentRecord() const override;
  void SetCurrentRecord(int record) override;
  std::string CellText(int record, std::string_view field) const override;
  bool IsNull(int record, std::string_view field) const override;
  bool IsStringField(std::string_view field) const override;
  int Listen(std::function<void(bool)> changed) override;
  void Unlisten(int id) override;

 private:
  const DataPacket* Snapshot() const;
  ClientDataSet& dataSet_;
  int dataSetListener_ = 0;
  mutable PacketPtr snapshot_;
  std::vector<std::pair<int, std::function<void(bool)>>> listeners_;
  int nextId_ = 1;
  int floatDecimals_ = -1;
};

}  // namespace zid
