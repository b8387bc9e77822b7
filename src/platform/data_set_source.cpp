/*
 * Adapts a ClientDataSet to the grid's data source interface. Data-set events are turned into grid
 * notifications: true when records changed, false when only the cursor moved. Cell reads come from
 * a cached packet of the records, built on the first read after a change, so drawing never touches
 * the cursor. Grid rows are 0-based while the data set's RecNo is 1-based.
 */
#include "platform/data_set_source.h"

#include <algorithm>

#include "platform/number_text.h"

namespace zid {

DataSetSource::DataSetSource(ClientDataSet& dataSet) : dataSet_(dataSet) {
  // DataChanged drops the cached snapshot so the next read fetches fresh records; RecordMoved
  // keeps it, and every other event kind is ignored.
  dataSetListener_ = dataSet_.AddListener([this](const DataSetEvent& e) {
    const bool records = e.kind == DataSetEventKind::DataChanged;
    if (!records && e.kind != DataSetEventKind::RecordMoved) return;
    if (records) snapshot_.reset();
    // Iterating a copy lets a listener call Listen or Unlisten during the callback without
    // changing the vector being walked.
    const auto listeners = listeners_;
    for (const auto& l : listeners) l.second(records);
  });
}

DataSetSource::~DataSetSource() {
  // The data-set listener captures this, so it must be removed before the object goes away.
  dataSet_.RemoveListener(dataSetListener_);
}

// Inactive data set gives nullptr; otherwise the packet from Data() is kept until a DataChanged
// event resets it, hence the mutable member.
const DataPacket* DataSetSource::Snapshot() const {
  if (!dataSet_.Active()) return nullptr;
  if (!snapshot_) snapshot_ = dataSet_.Data();
  return snapshot_.get();
}

int DataSetSource::RecordCount() const {
  return dataSet_.Active() ? static_cast<int>(dataSet_.RecordCount()) : 0;
}

int DataSetSource::CurrentRecord() const {
  // RecNo 1 maps to row 0; an inactive data set reports -1, meaning no current row.
  return dataSet_.Active() ? static_cast<int>(dataSet_.RecNo()) - 1 : -1;
}

void DataSetSource::SetCurrentRecord(int record) {
  // Rows outside 0..RecordCount()-1 are ignored; row 4 becomes RecNo 5.
  if (record < 0 || record >= RecordCount()) return;
  dataSet_.SetRecNo(static_cast<std::size_t>(record) + 1);
}

std::string DataSetSource::CellText(int record, std::string_view field) const {
  const DataPacket* p = Snapshot();
  // A missing snapshot, a row outside the packet or an unknown field all give empty text.
  if (!p || record < 0 || static_cast<std::size_t>(record) >= p->RowCount()) return {};
  const int f = p->FindField(field);
  if (f < 0) return {};
  const auto row = static_cast<std::size_t>(record);
  // Fixed decimals apply only when set (>= 0), to Float fields, and to non-null cells; a null
  // float falls through to AsText.
  if (floatDecimals_ >= 0 && p->Fields()[static_cast<std::size_t>(f)].type == FieldType::Float &&
      !p->IsNull(row, f)) {
    return FormatFixed(p->Float(row, f), floatDecimals_);
  }
  return p->AsText(row, f);
}

void DataSetSource::SetFloatDecimals(int decimals) {
  // A repeated value sends nothing; a new one notifies with true because every float cell's text
  // may change.
  if (decimals == floatDecimals_) return;
  floatDecimals_ = decimals;
  const auto listeners = listeners_;
  for (const auto& l : listeners) l.second(true);
}

bool DataSetSource::IsNull(int record, std::string_view field) const {
  const DataPacket* p = Snapshot();
  // Every failed lookup counts as null, so the grid can treat such cells uniformly.
  if (!p || record < 0 || static_cast<std::size_t>(record) >= p->RowCount()) return true;
  const int f = p->FindField(field);
  return f < 0 || p->IsNull(static_cast<std::size_t>(record), f);
}

bool DataSetSource::IsStringField(std::string_view field) const {
  // Reads the data set's field definitions, not the snapshot, so it answers even when inactive; an
  // unknown field counts as text.
  const int f = FindFieldDef(dataSet_.FieldDefs(), field);
  return f < 0 || IsTextType(dataSet_.FieldDefs()[static_cast<std::size_t>(f)].type);
}

int DataSetSource::Listen(std::function<void(bool)> changed) {
  // Ids start at 1 and only increase, so an id is never reused; Unlisten with an unknown id
  // removes nothing.
  listeners_.emplace_back(nextId_, std::move(changed));
  return nextId_++;
}

void DataSetSource::Unlisten(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace zid
