#include "tenorprice/rows/record_copy.h"

#include "platform/errors.h"

namespace zid {
namespace {

// One cell of the source written into the builder's current row, converted when the
// storage kinds differ.
void CopyCell(PacketBuilder& out, int to, FieldType toType, const DataPacket& in, size_t row,
              int from) {
  if (in.IsNull(row, from)) return;
  const FieldType fromType = in.Fields()[static_cast<size_t>(from)].type;
  if (IsTextType(toType) && IsTextType(fromType)) return out.SetText(to, in.Text(row, from));
  if (IsIntegerType(toType) && IsIntegerType(fromType)) return out.SetInt(to, in.Int(row, from));
  if (toType == FieldType::Float && fromType == FieldType::Float) {
    return out.SetFloat(to, in.Float(row, from));
  }
  out.Set(to, in.Value(row, from));
}

// A field takes a packet's cell as it would take the cell's value, without making one.
void SetFromPacket(Field& field, const DataPacket& in, size_t row, int col) {
  if (in.IsNull(row, col)) return;
  switch (in.Fields()[static_cast<size_t>(col)].type) {
    case FieldType::Text:
    case FieldType::Memo: return field.SetAsString(in.Text(row, col));
    case FieldType::Integer: return field.SetAsInteger(static_cast<std::int32_t>(in.Int(row, col)));
    case FieldType::LargeInt: return field.SetAsInteger(in.Int(row, col));
    case FieldType::Float: return field.SetAsFloat(in.Float(row, col));
  }
}

// An integer cell stored in a field as a packet of the field's type would hand it over.
void SetInteger(Field& field, FieldType type, std::int64_t v) {
  if (type == FieldType::Integer) return field.SetAsInteger(static_cast<std::int32_t>(v));
  field.SetAsInteger(v);
}

// Appends `rows` records, each filled by `fill(row)` between Append and Post, with one
// change notice for all; a failing record is cancelled, the ones before it stay.
template <class Fill>
void AppendEach(ClientDataSet& dataSet, size_t rows, const Fill& fill) {
  dataSet.DisableControls();
  try {
    for (size_t r = 0; r < rows; ++r) {
      dataSet.Append();
      fill(r);
      dataSet.Post();
    }
  } catch (...) {
    if (dataSet.State() != DataSetState::Browse) dataSet.Cancel();
    dataSet.EnableControls();
    throw;
  }
  dataSet.EnableControls();
}

}  // namespace

RecordCopier::RecordCopier(PacketPtr source, std::vector<FieldDef> target)
    : source_(std::move(source)), target_(std::move(target)) {}

int RecordCopier::Target(std::string_view name) const {
  const int i = FindFieldDef(target_, name);
  if (i < 0) throw DataSetError("字段 '" + std::string(name) + "' 不存在");
  return i;
}

RecordCopier& RecordCopier::Copy(std::string_view to, std::string_view from) {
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

std::vector<RecordCopier::Plan> RecordCopier::Plans() const {
  std::vector<Plan> plans;
  for (const Op& op : ops_) {
    Plan p{&op, Path::Convert, {}};
    if (op.kind == Kind::Copy && op.source >= 0) {
      const FieldType to = TargetType(op);
      const FieldType from = source_->Fields()[static_cast<size_t>(op.source)].type;
      if (IsTextType(to) && IsTextType(from)) p.path = Path::Text;
      if (IsIntegerType(to) && IsIntegerType(from)) p.path = Path::Int;
      if (to == FieldType::Float && from == FieldType::Float) p.path = Path::Float;
      p.in = source_->Cells(op.source);
    }
    plans.push_back(p);
  }
  return plans;
}

PacketPtr RecordCopier::Build() const {
  PacketBuilder out(target_);
  const size_t rows = source_ ? source_->RowCount() : 0;
  out.Reserve(rows);
  const std::vector<Plan> plans = Plans();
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
            const std::int64_t v = source_->Value(r, op.source).AsInt();
            out.SetInt(op.target, v == op.was ? op.now : v);
          }
          break;
        case Kind::Fill: out.Set(op.target, op.value); break;
      }
    }
  }
  return out.Build();
}

void RecordCopier::AppendTo(ClientDataSet& dataSet) const {
  const size_t rows = source_ ? source_->RowCount() : 0;
  if (rows == 0) return;
  const std::vector<Plan> plans = Plans();
  // The filled values as the target's cells, made once.
  PacketBuilder fills(target_);
  fills.AddRow();
  for (const Op& op : ops_)
    if (op.kind == Kind::Fill) fills.Set(op.target, op.value);
  const PacketPtr filled = fills.Build();
  // An empty data set loads the built packet at once; conversions and null fills go the
  // same way, rare as they are.
  bool direct = !dataSet.IsEmpty();
  for (const Plan& p : plans) {
    const Op& op = *p.op;
    if ((op.kind == Kind::Copy && op.source >= 0 && p.path == Path::Convert) ||
        (op.kind == Kind::Replace && !IsIntegerType(TargetType(op))) ||
        (op.kind == Kind::Fill && filled->IsNull(0, op.target)))
      direct = false;
  }
  if (!direct) return AppendRecords(dataSet, Build());

  std::vector<Field*> fields;
  for (const Plan& p : plans)
    fields.push_back(&dataSet.FieldByName(target_[static_cast<size_t>(p.op->target)].name));
  AppendEach(dataSet, rows, [&](size_t r) {
    for (size_t i = 0; i < plans.size(); ++i) {
      const Plan& plan = plans[i];
      const Op& op = *plan.op;
      Field& field = *fields[i];
      switch (op.kind) {
        case Kind::Copy:
          if (op.source < 0 || plan.in.nulls[r]) break;
          if (plan.path == Path::Text) {
            field.SetAsString(std::string_view(plan.in.chars + plan.in.offsets[r],
                                               plan.in.offsets[r + 1] - plan.in.offsets[r]));
          } else if (plan.path == Path::Int) {
            SetInteger(field, TargetType(op), plan.in.ints[r]);
          } else {
            field.SetAsFloat(plan.in.floats[r]);
          }
          break;
        case Kind::Replace:
          if (op.source >= 0 && !source_->IsNull(r, op.source)) {
            const std::int64_t v = source_->Value(r, op.source).AsInt();
            SetInteger(field, TargetType(op), v == op.was ? op.now : v);
          }
          break;
        case Kind::Fill: SetFromPacket(field, *filled, 0, op.target); break;
      }
    }
  });
}

void AppendRecords(ClientDataSet& dataSet, const PacketPtr& records) {
  if (!records || records->RowCount() == 0) return;
  if (dataSet.IsEmpty()) {
    dataSet.SetData(records);
    return;
  }
  // The data set's fields, looked up once for all the records.
  std::vector<Field*> fields;
  for (const FieldDef& def : records->Fields()) fields.push_back(&dataSet.FieldByName(def.name));
  AppendEach(dataSet, records->RowCount(), [&](size_t r) {
    for (int f = 0; f < records->FieldCount(); ++f)
      SetFromPacket(*fields[static_cast<size_t>(f)], *records, r, f);
  });
}

}  // namespace zid
