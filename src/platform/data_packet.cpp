/*
 * Implements the columnar storage behind DataPacket and the PacketBuilder that fills it. Each
 * field owns one Column: text and memo fields append bytes to one buffer indexed by an offsets
 * vector of rows + 1 entries, numbers go into an int64 or double vector, and nulls keeps one byte
 * per row. AddRow grows every column by one null cell, the Set calls overwrite only that last row
 * and convert when the call's kind differs from the field's, and Build hands the packet out as
 * const so readers see a finished table.
 */
#include "platform/data_packet.h"

#include <limits>

#include "platform/errors.h"
#include "platform/number_text.h"

namespace zid {

// A value outside the five enumerators falls out of the switch and gets "?".
const char* FieldTypeName(FieldType t) {
  switch (t) {
    case FieldType::Text: return "text";
    case FieldType::Memo: return "memo";
    case FieldType::Integer: return "integer";
    case FieldType::LargeInt: return "largeint";
    case FieldType::Float: return "float";
  }
  return "?";
}

bool IsTextType(FieldType t) {
  return t == FieldType::Text || t == FieldType::Memo;
}
bool IsIntegerType(FieldType t) {
  return t == FieldType::Integer || t == FieldType::LargeInt;
}

// Only the bytes 'A' to 'Z' are folded; every other byte must match exactly, and strings of
// different lengths fail before any byte is looked at.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A linear scan where the first match wins, so of two fields differing only in letter case the
// earlier one is returned.
int FindFieldDef(const std::vector<FieldDef>& fields, std::string_view name) {
  for (size_t i = 0; i < fields.size(); ++i)
    if (EqualsIgnoreCase(fields[i].name, name)) return static_cast<int>(i);
  return -1;
}

int DataPacket::FieldIndex(std::string_view name) const {
  const int i = FindField(name);
  if (i < 0) throw DataSetError("字段 '" + std::string(name) + "' 不存在");
  return i;
}

// Both lookups use at(), so a bad field or row raises std::out_of_range rather than DataSetError.
bool DataPacket::IsNull(size_t row, int field) const {
  return columns_.at(static_cast<size_t>(field)).nulls.at(row) != 0;
}

// Row r spans offsets[r] to offsets[r + 1]; e.g. offsets {0, 3, 3, 7} give row 1 an empty text and
// row 2 chars[3, 7). A null text cell has equal offsets and reads as "". The view points into the
// packet's buffer.
std::string_view DataPacket::Text(size_t row, int field) const {
  const Column& c = columns_.at(static_cast<size_t>(field));
  if (!IsTextType(fields_[static_cast<size_t>(field)].type))
    throw DataSetError("字段 '" + fields_[static_cast<size_t>(field)].name + "' 不是文本字段");
  const std::uint32_t b = c.offsets.at(row), e = c.offsets.at(row + 1);
  return std::string_view(c.chars).substr(b, e - b);
}

// Integer and LargeInt both store int64; only Value narrows Integer to 32 bits.
std::int64_t DataPacket::Int(size_t row, int field) const {
  if (!IsIntegerType(fields_.at(static_cast<size_t>(field)).type))
    throw DataSetError("字段 '" + fields_[static_cast<size_t>(field)].name + "' 不是整数字段");
  return columns_[static_cast<size_t>(field)].ints.at(row);
}

double DataPacket::Float(size_t row, int field) const {
  if (fields_.at(static_cast<size_t>(field)).type != FieldType::Float)
    throw DataSetError("字段 '" + fields_[static_cast<size_t>(field)].name + "' 不是浮点字段");
  return columns_[static_cast<size_t>(field)].floats.at(row);
}

Variant DataPacket::Value(size_t row, int field) const {
  if (IsNull(row, field)) return Variant::Null();
  switch (fields_[static_cast<size_t>(field)].type) {
    case FieldType::Text:
    case FieldType::Memo: return Variant(Text(row, field));
    case FieldType::Integer: return Variant(static_cast<std::int32_t>(Int(row, field)));
    case FieldType::LargeInt: return Variant(Int(row, field));
    case FieldType::Float: return Variant(Float(row, field));
  }
  return {};
}

// A null cell gives "", so here it cannot be told apart from an empty text.
std::string DataPacket::AsText(size_t row, int field) const {
  if (IsNull(row, field)) return {};
  switch (fields_[static_cast<size_t>(field)].type) {
    case FieldType::Text:
    case FieldType::Memo: return std::string(Text(row, field));
    case FieldType::Integer:
    case FieldType::LargeInt: return std::to_string(Int(row, field));
    case FieldType::Float: return FloatToText(Float(row, field));
  }
  return {};
}

// Only the pointers for the field's own kind are set; the rest stay nullptr as ColumnView
// initialises them.
DataPacket::ColumnView DataPacket::Cells(int field) const {
  const Column& c = columns_.at(static_cast<size_t>(field));
  ColumnView v;
  v.nulls = c.nulls.data();
  switch (fields_[static_cast<size_t>(field)].type) {
    case FieldType::Text:
    case FieldType::Memo:
      v.chars = c.chars.data();
      v.offsets = c.offsets.data();
      break;
    case FieldType::Integer:
    case FieldType::LargeInt: v.ints = c.ints.data(); break;
    case FieldType::Float: v.floats = c.floats.data(); break;
  }
  return v;
}

// No AddRow is made, so text columns keep offsets {0} and every other vector is empty.
std::shared_ptr<const DataPacket> DataPacket::Empty(std::vector<FieldDef> fields) {
  return PacketBuilder(std::move(fields)).Build();
}

// One Column per field; each starts with offsets {0}, so the rows + 1 rule holds at zero rows.
PacketBuilder::PacketBuilder(std::vector<FieldDef> fields)
    : packet_(std::make_shared<DataPacket>()) {
  packet_->fields_ = std::move(fields);
  packet_->columns_.resize(packet_->fields_.size());
}

void PacketBuilder::Reserve(size_t rows) {
  for (size_t i = 0; i < packet_->columns_.size(); ++i) {
    auto& c = packet_->columns_[i];
    c.nulls.reserve(rows);
    switch (packet_->fields_[i].type) {
      case FieldType::Text:
      // Text columns need one offset more than rows; their byte size is unknown, so chars is not
      // reserved.
      case FieldType::Memo: c.offsets.reserve(rows + 1); break;
      case FieldType::Integer:
      case FieldType::LargeInt: c.ints.reserve(rows); break;
      case FieldType::Float: c.floats.reserve(rows); break;
    }
  }
}

// Every cell of the new row starts null; text columns repeat the last offset so the new text is
// empty, and numbers get a 0 placeholder so each vector keeps one entry per row.
void PacketBuilder::AddRow() {
  for (size_t i = 0; i < packet_->columns_.size(); ++i) {
    auto& c = packet_->columns_[i];
    c.nulls.push_back(1);
    switch (packet_->fields_[i].type) {
      case FieldType::Text:
      case FieldType::Memo: c.offsets.push_back(c.offsets.back()); break;
      case FieldType::Integer:
      case FieldType::LargeInt: c.ints.push_back(0); break;
      case FieldType::Float: c.floats.push_back(0); break;
    }
  }
  ++packet_->rows_;
}

DataPacket::Column& PacketBuilder::Cell(int field) {
  // The setters write through back(), which needs at least one row.
  if (packet_->rows_ == 0) throw DataSetError("PacketBuilder: AddRow before setting cells");
  return packet_->columns_.at(static_cast<size_t>(field));
}

void PacketBuilder::SetNull(int field) {
  auto& c = Cell(field);
  c.nulls.back() = 1;
  if (IsTextType(packet_->fields_[static_cast<size_t>(field)].type)) {
    // offsets[size - 2] is where the open row's text begins; trimming the buffer and the end
    // offset back to it drops any text set earlier for this row.
    c.chars.resize(c.offsets[c.offsets.size() - 2]);
    c.offsets.back() = c.offsets[c.offsets.size() - 2];
  }
}

void PacketBuilder::SetText(int field, std::string_view value) {
  auto& c = Cell(field);
  const FieldType t = packet_->fields_[static_cast<size_t>(field)].type;
  // A number field gets the text through Variant conversion by the field's type.
  if (!IsTextType(t)) return Set(field, Variant(value));
  // Only the last row is open, so its text is the tail of the buffer.
  c.chars.resize(c.offsets[c.offsets.size() - 2]);
  // Offsets are 32-bit, so the whole column's byte count must fit in uint32 before appending.
  if (c.chars.size() + value.size() > std::numeric_limits<std::uint32_t>::max())
    throw DataSetError("数据包文本过大");
  c.chars.append(value);
  c.offsets.back() = static_cast<std::uint32_t>(c.chars.size());
  c.nulls.back() = 0;
}

// A Float field takes the value as a double and a text field as decimal digits; only integer
// fields store it directly.
void PacketBuilder::SetInt(int field, std::int64_t value) {
  auto& c = Cell(field);
  const FieldType t = packet_->fields_[static_cast<size_t>(field)].type;
  if (t == FieldType::Float) return SetFloat(field, static_cast<double>(value));
  if (IsTextType(t)) return SetText(field, std::to_string(value));
  c.ints.back() = value;
  c.nulls.back() = 0;
}

void PacketBuilder::SetFloat(int field, double value) {
  auto& c = Cell(field);
  const FieldType t = packet_->fields_[static_cast<size_t>(field)].type;
  // An integer field takes the value through Variant's integer conversion; a text field takes
  // FloatToText's form.
  if (IsIntegerType(t)) return SetInt(field, Variant(value).AsInt());
  if (IsTextType(t)) return SetText(field, FloatToText(value));
  c.floats.back() = value;
  c.nulls.back() = 0;
}

void PacketBuilder::Set(int field, const Variant& value) {
  // Empty and null become a null cell; any other value is converted once here, so the typed setter
  // it calls finds its own kind and stores directly.
  if (value.IsEmptyOrNull()) return SetNull(field);
  switch (packet_->fields_.at(static_cast<size_t>(field)).type) {
    case FieldType::Text:
    case FieldType::Memo: return SetText(field, value.AsText());
    case FieldType::Integer:
    case FieldType::LargeInt: return SetInt(field, value.AsInt());
    case FieldType::Float: return SetFloat(field, value.AsFloat());
  }
}

std::shared_ptr<const DataPacket> PacketBuilder::Build() {
  // Moving out leaves packet_ empty, which is why the builder must not be used afterwards; the
  // const pointer keeps readers from changing the table.
  std::shared_ptr<const DataPacket> out = std::move(packet_);
  return out;
}

}  // namespace zid
