#pragma once
// Records of a reply packet copied field by field into the layout of one of the bill's data
// sets, and appended to it. A bill of thousands of goods arrives as packets of hundreds of
// thousands of records, so the copy works on the packets directly and an empty data set
// takes the copied records in one load.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/client_data_set.h"
#include "platform/data_packet.h"

namespace zid {

class RecordCopier {
 public:
  // `source` may be null (no records).
  RecordCopier(PacketPtr source, std::vector<FieldDef> target);

  // Target field `to` takes the source's field `from` (left null when the source lacks it).
  RecordCopier& Copy(std::string_view to, std::string_view from);
  RecordCopier& Copy(std::string_view name) { return Copy(name, name); }
  // Target field `to` takes `from`, with an integer value `was` replaced by `now`.
  RecordCopier& CopyReplacing(std::string_view to, std::string_view from, std::int64_t was,
                              std::int64_t now);
  // Target field `to` takes the same value in every record.
  RecordCopier& Fill(std::string_view to, Variant value);

  PacketPtr Build() const;
  // Appends the copied records to `dataSet` (laid out as the target) as AppendRecords(Build())
  // would, reading the source directly when the data set already holds records.
  void AppendTo(ClientDataSet& dataSet) const;

 private:
  enum class Kind { Copy, Replace, Fill };
  struct Op {
    int target;
    Kind kind;
    int source;  // -1: the source lacks the field
    Variant value;
    std::int64_t was = 0, now = 0;
  };
  // Where a copied cell comes from: the source column read directly when the storage kinds
  // agree (the usual case), through a converting value otherwise.
  enum class Path { Text, Int, Float, Convert };
  struct Plan {
    const Op* op;
    Path path = Path::Convert;
    DataPacket::ColumnView in;
  };
  int Target(std::string_view name) const;
  std::vector<Plan> Plans() const;
  FieldType TargetType(const Op& op) const { return target_[static_cast<size_t>(op.target)].type; }
  PacketPtr source_;
  std::vector<FieldDef> target_;
  std::vector<Op> ops_;
};

// Appends the records of `records` (in the data set's own field layout) to `dataSet`, in
// order. An empty data set takes them in one load.
void AppendRecords(ClientDataSet& dataSet, const PacketPtr& records);

}  // namespace zid
