/*
 * Copies the rows of a reply packet into a new packet laid out as a target field list, and appends
 * packets to a data set. RecordCopier collects operations in call order: copy a source field, copy
 * with one integer replaced, or fill a constant. Build decides once per operation whether a cell
 * can be read straight from the source column because the storage kinds match, then runs every
 * operation on every source row. AppendRecords loads a packet into an empty data set in one step;
 * otherwise it appends and posts record by record.
 */
#include "tenorprice/rows/record_copy.h"

#include "platform/errors.h"

namespace zid {
namespace {

// One cell of the source written into the builder's current row, converted when the
// storage kinds differ.
void CopyCell(PacketBuilder& out, int to, FieldType toType, const DataPacket& in, size_t row,
              int from) {
  // A null source cell leaves the target cell unset.
  if (in.IsNull(row, from)) return;
  const FieldType fromType = in.Fields()[static_cast<size_t>(from)].type;
  // Matching storage kinds use the typed setters; any other pairing goes through the Variant of
  // the source value.
  if (IsTextType(toType) && IsTextType(fromType)) return out.SetText(to, in.Text(row, from));
  if (IsIntegerType(toType) && IsIntegerType(fromType)) return out.SetInt(to, in.Int(row, from));
  if (toType == FieldType::Float && fromType == FieldType::Float) {
    return out.SetFloat(to, in.Float(row, from));
  }
  out.Set(to, in.Value(row, from));
}

}  // namespace

RecordCopier::RecordCopier(PacketPtr source, std::vector<FieldDef> target)
    : source_(std::move(source)), target_(std::move(target)) {}

int RecordCopier::Target(std::string_view name) const {
  const int i = FindFieldDef(target_, name);
  // A wrong target name fails here, when the operation is added, and not later during Build.
  if (i < 0) throw DataSetError("字段 '" + std::string(name) + "' 不存在");
  return i;
}

RecordCopier& RecordCopier::Copy(std::string_view to, std::string_view from) {
  // Operations run in the order they were added, so a later operation on the same target
  // overwrites an earlier one in each row.
  ops_.push_back({Target(to), Kind::Copy, source_ ? source_->FindField(from) : -1, {}});
  return *this;
}

RecordCopier& RecordCopier::CopyReplacing(std::string_view to, std::string_view from,
                                          std::int64_t was, std::int64_t now) {
  ops_.push_back(
      {Target(to), Kind::Replace, source_ ? source_->FindField(from) : -1, {}, was, now});
  return *this;
}

RecordCopier& RecordCopier::Fill(std::string_view to, Variant value) {
  ops_.push_back({Target(to), Kind::Fill, -1, std::move(value)});
  return *this;
}

PacketPtr RecordCopier::Build() const {
  PacketBuilder out(target_);
  // A null source builds a packet that has the target fields and no rows.
  const size_t rows = source_ ? source_->RowCount() : 0;
  out.Reserve(rows);
  // Where each copied cell comes from: the source column read directly when the storage
  // kinds agree (the usual case), through a converting value otherwise.
  enum class Path { Text, Int, Float, Convert };
  struct Plan {
    const Op* op;
    Path path = Path::Convert;
    DataPacket::ColumnView in;
  };
  std::vector<Plan> plans;
  for (const Op& op : ops_) {
    // Every plan starts on the converting path. Only a Copy whose source field was found can
    // switch to a direct column read.
    Plan p{&op, Path::Convert, {}};
    if (op.kind == Kind::Copy && op.source >= 0) {
      const FieldType to = target_[static_cast<size_t>(op.target)].type;
      const FieldType from = source_->Fields()[static_cast<size_t>(op.source)].type;
      if (IsTextType(to) && IsTextType(from)) p.path = Path::Text;
      if (IsIntegerType(to) && IsIntegerType(from)) p.path = Path::Int;
      if (to == FieldType::Float && from == FieldType::Float) p.path = Path::Float;
      p.in = source_->Cells(op.source);
    }
    plans.push_back(p);
  }
  for (size_t r = 0; r < rows; ++r) {
    out.AddRow();
    for (const Plan& plan : plans) {
      const Op& op = *plan.op;
      switch (op.kind) {
        case Kind::Copy:
          if (op.source < 0) break;
          if (plan.path == Path::Convert) {
            CopyCell(out, op.target, target_[static_cast<size_t>(op.target)].type, *source_, r,
                     op.source);
            break;
          }
          if (plan.in.nulls[r]) break;
          if (plan.path == Path::Text) {
            // The text of row r lies between offsets[r] and offsets[r+1] in the shared character
            // buffer. With offsets 0, 3, 3, 7, row 1 is empty and row 2 is four characters long.
            out.SetText(op.target, std::string_view(plan.in.chars + plan.in.offsets[r],
                                                    plan.in.offsets[r + 1] - plan.in.offsets[r]));
          } else if (plan.path == Path::Int) {
            out.SetInt(op.target, plan.in.ints[r]);
          } else {
            out.SetFloat(op.target, plan.in.floats[r]);
          }
          break;
        case Kind::Replace:
          if (op.source >= 0 && !source_->IsNull(r, op.source)) {
            // The source value is read as an integer whatever its kind. With was 0 and now 9, a 0
            // becomes 9, a 5 stays 5, and a null stays unset.
            const std::int64_t v = source_->Value(r, op.source).AsInt();
            out.SetInt(op.target, v == op.was ? op.now : v);
          }
          break;
        // The fill value is set on every row, with no source field involved.
        case Kind::Fill: out.Set(op.target, op.value); break;
      }
    }
  }
  return out.Build();
}

void AppendRecords(ClientDataSet& dataSet, const PacketPtr& records) {
  if (!records || records->RowCount() == 0) return;
  // An empty data set takes the packet as its whole data, so the packet must already be in the
  // data set's layout.
  if (dataSet.IsEmpty()) {
    dataSet.SetData(records);
    return;
  }
  // The data set's fields, looked up once for all the records.
  std::vector<Field*> fields;
  // Every packet field must exist in the data set. The lookup is done once, not once per record.
  for (const FieldDef& def : records->Fields()) fields.push_back(&dataSet.FieldByName(def.name));
  dataSet.DisableControls();
  try {
    for (size_t r = 0; r < records->RowCount(); ++r) {
      dataSet.Append();
      for (int f = 0; f < records->FieldCount(); ++f) {
        // Null cells are skipped, so the appended record keeps its own value for that field.
        if (!records->IsNull(r, f)) fields[static_cast<size_t>(f)]->SetValue(records->Value(r, f));
      }
      dataSet.Post();
    }
  } catch (...) {
    // A record still being appended when the failure hit is cancelled. Records already posted
    // stay, and controls are re-enabled before the exception is rethrown.
    if (dataSet.State() != DataSetState::Browse) dataSet.Cancel();
    dataSet.EnableControls();
    throw;
  }
  dataSet.EnableControls();
}

}  // namespace zid
