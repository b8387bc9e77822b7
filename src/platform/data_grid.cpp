/*
 * Holds a shared packet and the current record number for a grid. PacketSource answers cell text
 * and null questions by field name and tells its listeners whether the data changed or only the
 * current record moved. DataGrid listens to a GridDataSource, turns those signals into Cells or
 * Current notifications, keeps a column list keyed by field name, and moves the current record on
 * row clicks and Up, Down, Home and End.
 */
#include "platform/data_grid.h"

#include <algorithm>

namespace zid {

void PacketSource::SetData(PacketPtr packet) {
  packet_ = std::move(packet);
  // The current record is 0 for a packet with rows and -1 for an empty or missing packet.
  // Listeners always hear that the data changed.
  current_ = RecordCount() > 0 ? 0 : -1;
  Tell(true);
}

int PacketSource::RecordCount() const {
  return packet_ ? static_cast<int>(packet_->RowCount()) : 0;
}

void PacketSource::SetCurrentRecord(int record) {
  // Out-of-range and unchanged records are ignored without telling the listeners.
  if (record < 0 || record >= RecordCount() || record == current_) return;
  current_ = record;
  Tell(false);
}

std::string PacketSource::CellText(int record, std::string_view field) const {
  // A bad record or an unknown field gives empty text here; IsNull treats both as null.
  if (!packet_ || record < 0 || record >= RecordCount()) return {};
  const int f = packet_->FindField(field);
  return f < 0 ? std::string() : packet_->AsText(static_cast<size_t>(record), f);
}

bool PacketSource::IsNull(int record, std::string_view field) const {
  if (!packet_ || record < 0 || record >= RecordCount()) return true;
  const int f = packet_->FindField(field);
  return f < 0 || packet_->IsNull(static_cast<size_t>(record), f);
}

bool PacketSource::IsStringField(std::string_view field) const {
  // With no packet or an unknown field, the field counts as a string field.
  if (!packet_) return true;
  const int f = packet_->FindField(field);
  return f < 0 || IsTextType(packet_->Fields()[static_cast<size_t>(f)].type);
}

std::string PacketSource::FieldText(std::string_view field) const {
  return CellText(current_, field);
}

bool PacketSource::FieldIsNull(std::string_view field) const {
  return IsNull(current_, field);
}

int PacketSource::Listen(std::function<void(bool)> changed) {
  listeners_.emplace_back(nextId_, std::move(changed));
  return nextId_++;
}

void PacketSource::Unlisten(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void PacketSource::Tell(bool dataChanged) {
  // Copied because a listener may call Unlisten while it is being called.
  const auto listeners = listeners_;
  for (const auto& l : listeners) l.second(dataChanged);
}

DataGrid::~DataGrid() {
  // Unlistens so the source never calls the lambda that holds this destroyed grid.
  if (source_) source_->Unlisten(listenId_);
}

void DataGrid::SetDataSource(GridDataSource* source) {
  if (source == source_) return;
  if (source_) source_->Unlisten(listenId_);
  source_ = source;
  if (source_) {
    // The lambda captures this. It is removed in the destructor and whenever the source is
    // replaced.
    listenId_ = source_->Listen([this](bool dataChanged) {
      if (dataChanged) {
        Notify(Prop::Cells);
      } else {
        Notify(Prop::Current, CurrentRow());
      }
    });
  }
  // Every source change, including one to null, redraws all cells.
  Notify(Prop::Cells);
}

DataColumn& DataGrid::AddColumn(std::string fieldName, std::string title, int width) {
  columns_.push_back({std::move(fieldName), std::move(title), width});
  Notify(Prop::Layout);
  return columns_.back();
}

void DataGrid::SetColumns(std::vector<DataColumn> columns) {
  columns_ = std::move(columns);
  Notify(Prop::Layout);
}

void DataGrid::SetColumnVisible(int i, bool visible) {
  if (i < 0 || i >= ColumnCount() || columns_[static_cast<size_t>(i)].visible == visible) return;
  columns_[static_cast<size_t>(i)].visible = visible;
  Notify(Prop::Layout);
}

void DataGrid::SetColumnWidth(int i, int width) {
  if (i < 0 || i >= ColumnCount() || columns_[static_cast<size_t>(i)].width == width) return;
  columns_[static_cast<size_t>(i)].width = width;
  Notify(Prop::Layout);
}

int DataGrid::FindColumn(std::string_view fieldName) const {
  for (int i = 0; i < ColumnCount(); ++i) {
    if (EqualsIgnoreCase(columns_[static_cast<size_t>(i)].fieldName, fieldName)) return i;
  }
  return -1;
}

std::string DataGrid::CellText(int row, int col) const {
  if (!source_ || col < 0 || col >= ColumnCount()) return {};
  return source_->CellText(row, Column(col).fieldName);
}

bool DataGrid::UserClickRow(int row) {
  if (!CanAct() || !source_ || row < 0 || row >= RowCount()) return false;
  if (!Focused() && !UserFocus()) return false;
  return RunGuarded([&] {
    source_->SetCurrentRecord(row);
    Click();
  });
}

void DataGrid::DefaultKeyDown(KeyCode& key, ShiftState shift) {
  if (!source_ || RowCount() == 0 || (shift & ssAlt)) return;
  const int last = RowCount() - 1, at = CurrentRow();
  int to = at;
  // Example: 5 rows with record 4 current. Down gives min(4,5)=4, so the key is consumed but the
  // record does not move. Other keys return with the key unchanged, so RunKey goes on to the
  // character step.
  switch (key) {
    case VK_UP: to = std::max(0, at - 1); break;
    case VK_DOWN: to = std::min(last, at + 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = last; break;
    default: return;
  }
  key = 0;
  if (to != at) source_->SetCurrentRecord(to);
}

bool DataGrid::UserDblClickRow(int row) {
  // The double click runs only after the click has taken focus and moved to the row.
  if (!UserClickRow(row)) return false;
  return UserDblClick();
}

}  // namespace zid
