/*
 * Converts between Variant, text and number values and the typed cells of a RecordStore. The Store
 * functions pick the store setter from the field type and convert across kinds: numbers become
 * text, text is parsed, and floats become integers. CellValue and CellText read cells, with a
 * missing slot or null cell as the empty case. Field methods get their slot from the owning data
 * set through ReadSlot or WriteSlot, call these converters, and after each successful write report
 * it through FieldWritten.
 */
#include "platform/field.h"

#include <limits>

#include "platform/client_data_set.h"
#include "platform/errors.h"
#include "platform/number_text.h"
#include "platform/text_width.h"

namespace zid {
namespace {

std::int64_t CheckRange(const FieldDef& def, std::int64_t v) {
  // Only Integer is held to 32 bits; LargeInt takes any int64. Writing 3000000000 to an Integer
  // field raises ConvertError.
  if (def.type == FieldType::Integer && (v < std::numeric_limits<std::int32_t>::min() ||
                                         v > std::numeric_limits<std::int32_t>::max()))
    throw ConvertError("数值 " + std::to_string(v) + " 超出字段 '" + def.name + "' 的整数范围");
  return v;
}

}  // namespace

void StoreText(RecordStore& s, std::uint32_t slot, int col, const FieldDef& def, std::string_view v,
               bool cutTexts) {
  switch (def.type) {
    case FieldType::Text:
      // A size of 0 or less (a packet that did not say) sets no limit rather than losing text.
      s.SetText(
          slot, col,
          cutTexts && def.size > 0 ? CutToGbkWidth(v, static_cast<std::size_t>(def.size)) : v);
      return;
    // Memo texts are never cut, whatever cutTexts says.
    case FieldType::Memo: s.SetText(slot, col, v); return;
    case FieldType::Integer:
    case FieldType::LargeInt:
      // Empty text makes a number cell null rather than 0; other text is parsed, and the range is
      // checked after parsing.
      if (v.empty()) return s.SetNull(slot, col);
      s.SetInt(slot, col, CheckRange(def, ParseInt64(v)));
      return;
    case FieldType::Float:
      if (v.empty()) return s.SetNull(slot, col);
      s.SetFloat(slot, col, ParseFloat(v));
      return;
  }
}

void StoreInteger(RecordStore& s, std::uint32_t slot, int col, const FieldDef& def,
                  std::int64_t v) {
  switch (def.type) {
    case FieldType::Text:
    // Numbers written to a text(n) field are cut like any typed text, because cutTexts is true
    // here.
    case FieldType::Memo: return StoreText(s, slot, col, def, std::to_string(v), true);
    case FieldType::Integer:
    case FieldType::LargeInt: return s.SetInt(slot, col, CheckRange(def, v));
    // Integers beyond 2^53 lose precision as doubles.
    case FieldType::Float: return s.SetFloat(slot, col, static_cast<double>(v));
  }
}

void StoreFloat(RecordStore& s, std::uint32_t slot, int col, const FieldDef& def, double v) {
  switch (def.type) {
    case FieldType::Text:
    case FieldType::Memo: return StoreText(s, slot, col, def, FloatToText(v), true);
    case FieldType::Integer:
    // A double headed for an integer field is converted through Variant::AsInt and then
    // range-checked like any integer.
    case FieldType::LargeInt: return s.SetInt(slot, col, CheckRange(def, Variant(v).AsInt()));
    case FieldType::Float: return s.SetFloat(slot, col, v);
  }
}

void StoreValue(RecordStore& s, std::uint32_t slot, int col, const FieldDef& def, const Variant& v,
                bool cutTexts) {
  // Empty and Null both clear the cell; Bool shares the integer path through AsInt.
  switch (v.Type()) {
    case VarType::Empty:
    case VarType::Null: return s.SetNull(slot, col);
    case VarType::Text: return StoreText(s, slot, col, def, v.TextRef(), cutTexts);
    case VarType::Double: return StoreFloat(s, slot, col, def, v.AsFloat());
    case VarType::Bool:
    case VarType::Int32:
    case VarType::Int64: return StoreInteger(s, slot, col, def, v.AsInt());
    default: return StoreText(s, slot, col, def, v.AsText(), cutTexts);  // raises
  }
}

Variant CellValue(const RecordStore& s, std::uint32_t slot, int col, FieldType type) {
  // kNoSlot, meaning no current record, reads as Null like a null cell.
  if (slot == RecordStore::kNoSlot || s.IsNull(slot, col)) return Variant::Null();
  switch (type) {
    case FieldType::Text:
    case FieldType::Memo: return Variant(s.Text(slot, col));
    // Integer cells come back as int32 Variants, matching the range CheckRange enforces on write.
    case FieldType::Integer: return Variant(static_cast<std::int32_t>(s.Int(slot, col)));
    case FieldType::LargeInt: return Variant(s.Int(slot, col));
    case FieldType::Float: return Variant(s.Float(slot, col));
  }
  return {};
}

std::string CellText(const RecordStore& s, std::uint32_t slot, int col, FieldType type) {
  if (slot == RecordStore::kNoSlot || s.IsNull(slot, col)) return {};
  switch (type) {
    case FieldType::Text:
    case FieldType::Memo: return s.Text(slot, col);
    case FieldType::Integer:
    // Integers read as decimal text and floats as FloatToText's shortest form, the same text
    // StoreFloat writes into text fields.
    case FieldType::LargeInt: return std::to_string(s.Int(slot, col));
    case FieldType::Float: return FloatToText(s.Float(slot, col));
  }
  return {};
}

bool Field::IsNull() const {
  const std::uint32_t slot = owner_->ReadSlot();
  return slot == RecordStore::kNoSlot || owner_->store_.IsNull(slot, index_);
}

Variant Field::Value() const {
  return CellValue(owner_->store_, owner_->ReadSlot(), index_, def_.type);
}

std::string Field::AsString() const {
  return CellText(owner_->store_, owner_->ReadSlot(), index_, def_.type);
}

std::int64_t Field::AsInteger() const {
  const std::uint32_t slot = owner_->ReadSlot();
  const RecordStore& s = owner_->store_;
  // No record or a null cell reads as 0 instead of raising.
  if (slot == RecordStore::kNoSlot || s.IsNull(slot, index_)) return 0;
  switch (def_.type) {
    case FieldType::Text:
    case FieldType::Memo: {
      const std::string& t = s.Text(slot, index_);
      // Stored text is parsed strictly, so a non-numeric text raises ConvertError; an empty one
      // reads 0.
      return t.empty() ? 0 : ParseInt64(t);
    }
    case FieldType::Integer:
    case FieldType::LargeInt: return s.Int(slot, index_);
    case FieldType::Float: return Variant(s.Float(slot, index_)).AsInt();
  }
  return 0;
}

double Field::AsFloat() const {
  const std::uint32_t slot = owner_->ReadSlot();
  const RecordStore& s = owner_->store_;
  if (slot == RecordStore::kNoSlot || s.IsNull(slot, index_)) return 0;
  switch (def_.type) {
    case FieldType::Text:
    case FieldType::Memo: {
      const std::string& t = s.Text(slot, index_);
      return t.empty() ? 0 : ParseFloat(t);
    }
    case FieldType::Integer:
    case FieldType::LargeInt: return static_cast<double>(s.Int(slot, index_));
    case FieldType::Float: return s.Float(slot, index_);
  }
  return 0;
}

void Field::SetValue(const Variant& v) {
  // WriteSlot runs first and can refuse the write; if the conversion throws, FieldWritten is never
  // reached.
  StoreValue(owner_->store_, owner_->WriteSlot(*this), index_, def_, v, true);
  owner_->FieldWritten(*this);
}

void Field::SetAsString(std::string_view v) {
  StoreText(owner_->store_, owner_->WriteSlot(*this), index_, def_, v, true);
  owner_->FieldWritten(*this);
}

void Field::SetAsInteger(std::int64_t v) {
  StoreInteger(owner_->store_, owner_->WriteSlot(*this), index_, def_, v);
  owner_->FieldWritten(*this);
}

void Field::SetAsFloat(double v) {
  StoreFloat(owner_->store_, owner_->WriteSlot(*this), index_, def_, v);
  owner_->FieldWritten(*this);
}

void Field::Clear() {
  // Clear nulls the cell whatever the field type, unlike an empty text, which nulls only number
  // fields.
  owner_->store_.SetNull(owner_->WriteSlot(*this), index_);
  owner_->FieldWritten(*this);
}

}  // namespace zid
