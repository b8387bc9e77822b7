#pragma once
// Recordset: the read-only forward/backward cursor that OpenRecordset hands back as a
// dispatch object. It walks the rows of one data packet.

#include <cstdint>
#include <string_view>

#include "platform/data_packet.h"
#include "platform/dispatch.h"

namespace zid {

class Recordset : public Counted<DispatchObject> {
 public:
  // The identifier of the recordset interface the module asks for.
  static constexpr std::string_view kIid = "00000555-0000-0010-8000-00AA006D2EA4";

  explicit Recordset(PacketPtr packet);
  void* QueryInterface(std::string_view iid) noexcept override {
    return iid == kIid ? this : nullptr;
  }

  bool Eof() const { return pos_ >= RecordCount(); }
  bool Bof() const { return pos_ < 0 || RecordCount() == 0; }
  std::int64_t RecordCount() const { return static_cast<std::int64_t>(packet_->RowCount()); }
  std::int64_t Position() const { return pos_; }  // 0-based; RecordCount() at the end
  void MoveFirst() { pos_ = 0; }
  void MoveLast() { pos_ = RecordCount() - 1; }
  void MoveNext();
  void MovePrevious();

  int FieldCount() const { return packet_->FieldCount(); }
  const FieldDef& FieldInfo(int index) const;
  // Value of a field of the current row; raises DataSetError at Eof/Bof or for an
  // unknown field. Field names ignore letter case.
  Variant Value(std::string_view fieldName) const;
  Variant Value(int index) const;
  const PacketPtr& Packet() const { return packet_; }

 private:
  size_t Row() const;
  PacketPtr packet_;
  std::int64_t pos_ = 0;
};

}  // namespace zid
