/*
 * Keeps a row position over one data packet and reads field values of the row it points at. The
 * position stays between -1 (Bof) and RecordCount() (Eof), and reading a value outside the rows
 * throws.
 */
#include "platform/recordset.h"

#include "platform/errors.h"

namespace zid {

Recordset::Recordset(PacketPtr packet) : packet_(std::move(packet)) {
  // A null packet becomes an empty one, so every later call can use packet_ without a check.
  if (!packet_) packet_ = DataPacket::Empty({});
}

void Recordset::MoveNext() {
  if (pos_ < RecordCount()) ++pos_;
}

void Recordset::MovePrevious() {
  // Stops at -1, one before the first row, where Bof() holds.
  if (pos_ >= 0) --pos_;
}

const FieldDef& Recordset::FieldInfo(int index) const {
  // at() throws std::out_of_range past the last field; a negative index converts to a huge size_t
  // and throws too.
  return packet_->Fields().at(static_cast<size_t>(index));
}

size_t Recordset::Row() const {
  if (pos_ < 0 || pos_ >= RecordCount()) throw DataSetError("记录集已到开头或末尾，没有当前记录");
  return static_cast<size_t>(pos_);
}

Variant Recordset::Value(std::string_view fieldName) const {
  return packet_->Value(Row(), packet_->FieldIndex(fieldName));
}

Variant Recordset::Value(int index) const {
  if (index < 0 || index >= FieldCount()) throw DataSetError("字段序号越界");
  return packet_->Value(Row(), index);
}

}  // namespace zid
