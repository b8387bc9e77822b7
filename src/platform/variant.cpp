/*
 * Implements Variant's conversions and typed access. Scalars live directly in the std::variant.
 * Arrays sit behind a shared_ptr, so copies of a Variant share one VariantArray until MutableArray
 * or the non-const operator[] copies it. Each failed conversion or wrong-type access goes through
 * WrongType, which throws ConvertError naming the held type and the wanted one.
 */
#include "platform/variant.h"

#include "platform/data_packet.h"
#include "platform/errors.h"
#include "platform/number_text.h"

namespace zid {

Variant::Variant(PacketPtr p) : v_(std::move(p)) {}
Variant::Variant(ComPtr<DispatchObject> d) : v_(std::move(d)) {}
// Wraps the array in a new shared_ptr, which later copies of this Variant share.
Variant::Variant(VariantArray a) : v_(std::make_shared<VariantArray>(std::move(a))) {}

Variant Variant::MakeArray(std::int32_t low, std::int32_t high) {
  VariantArray a;
  a.lowBound = low;
  // A high below low gives an empty array instead of a negative size. MakeArray(0, 10) gives 11
  // empty slots.
  a.items.resize(high >= low ? static_cast<size_t>(high - low + 1) : 0);
  return Variant(std::move(a));
}

Variant Variant::TextArray(const std::vector<std::string>& texts) {
  VariantArray a;
  a.items.assign(texts.begin(), texts.end());
  return Variant(std::move(a));
}

const char* VarTypeName(VarType t) {
  switch (t) {
    case VarType::Empty: return "empty";
    case VarType::Null: return "null";
    case VarType::Bool: return "boolean";
    case VarType::Int32: return "integer";
    case VarType::Int64: return "64-bit integer";
    case VarType::Double: return "float";
    case VarType::Text: return "text";
    case VarType::Array: return "array";
    case VarType::Packet: return "data packet";
    case VarType::Dispatch: return "dispatch object";
  }
  return "?";
}

namespace {
[[noreturn]] void WrongType(VarType have, const char* want) {
  throw ConvertError(std::string("无法将") + VarTypeName(have) + "类型的值转换为" + want);
}
}  // namespace

// Bool counts as a number, so operator== compares it with integers and floats by value.
bool Variant::IsNumber() const {
  switch (Type()) {
    case VarType::Bool:
    case VarType::Int32:
    case VarType::Int64:
    case VarType::Double: return true;
    default: return false;
  }
}

std::string Variant::AsText() const {
  switch (Type()) {
    case VarType::Empty:
    case VarType::Null: return {};
    case VarType::Bool: return std::get<bool>(v_) ? "True" : "False";
    case VarType::Int32: return std::to_string(std::get<std::int32_t>(v_));
    case VarType::Int64: return std::to_string(std::get<std::int64_t>(v_));
    case VarType::Double: return FloatToText(std::get<double>(v_));
    case VarType::Text: return std::get<std::string>(v_);
    default: WrongType(Type(), "文本");
  }
}

std::int64_t Variant::AsInt() const {
  switch (Type()) {
    case VarType::Empty:
    case VarType::Null: return 0;
    case VarType::Bool: return std::get<bool>(v_) ? -1 : 0;  // automation truth is -1
    case VarType::Int32: return std::get<std::int32_t>(v_);
    case VarType::Int64: return std::get<std::int64_t>(v_);
    case VarType::Double: {
      // Banker's rounding would surprise here; integers from floats are whole already.
      const double d = std::get<double>(v_);
      // d != d is true only for NaN. The bounds of ±9.2e18 keep the cast below inside the int64
      // range.
      if (d != d || d >= 9.2e18 || d <= -9.2e18) WrongType(Type(), "整数");
      // Rounds halves away from zero: 2.5 gives 3, -2.5 gives -3 and 2.4 gives 2.
      return static_cast<std::int64_t>(d < 0 ? d - 0.5 : d + 0.5);
    }
    case VarType::Text: {
      const auto& s = std::get<std::string>(v_);
      // An empty text reads as 0 without going to ParseInt64.
      if (s.empty()) return 0;
      return ParseInt64(s);
    }
    default: WrongType(Type(), "整数");
  }
}

double Variant::AsFloat() const {
  switch (Type()) {
    case VarType::Empty:
    case VarType::Null: return 0;
    case VarType::Bool: return std::get<bool>(v_) ? -1 : 0;
    case VarType::Int32: return std::get<std::int32_t>(v_);
    case VarType::Int64: return static_cast<double>(std::get<std::int64_t>(v_));
    case VarType::Double: return std::get<double>(v_);
    case VarType::Text: {
      const auto& s = std::get<std::string>(v_);
      if (s.empty()) return 0;
      return ParseFloat(s);
    }
    default: WrongType(Type(), "数值");
  }
}

bool Variant::AsBool() const {
  if (Type() == VarType::Bool) return std::get<bool>(v_);
  if (Type() == VarType::Text) {
    const auto& s = std::get<std::string>(v_);
    if (s == "True" || s == "true") return true;
    if (s == "False" || s == "false" || s.empty()) return false;
  }
  // Texts other than the four spellings and "" go through AsFloat, so "1" is true and "0" is
  // false. Arrays, packets and dispatch objects raise ConvertError there.
  return AsFloat() != 0;
}

const VariantArray& Variant::Array() const {
  if (!IsArray()) WrongType(Type(), "数组");
  return *std::get<std::shared_ptr<VariantArray>>(v_);
}

VariantArray& Variant::MutableArray() {
  if (!IsArray()) WrongType(Type(), "数组");
  auto& p = std::get<std::shared_ptr<VariantArray>>(v_);
  // Copies only when another Variant shares the array. The copy is shallow, so nested arrays stay
  // shared until they are written themselves.
  if (p.use_count() > 1) p = std::make_shared<VariantArray>(*p);
  return *p;
}

const Variant& Variant::operator[](std::int32_t index) const {
  const VariantArray& a = Array();
  if (index < a.lowBound || index > a.HighBound())
    throw ConvertError("数组下标越界: " + std::to_string(index));
  // Indexes are relative to lowBound: with lowBound 1, index 3 is items[2].
  return a.items[static_cast<size_t>(index - a.lowBound)];
}

Variant& Variant::operator[](std::int32_t index) {
  // Goes through MutableArray, so even a read through a non-const Variant unshares the array.
  VariantArray& a = MutableArray();
  if (index < a.lowBound || index > a.HighBound())
    throw ConvertError("数组下标越界: " + std::to_string(index));
  return a.items[static_cast<size_t>(index - a.lowBound)];
}

const PacketPtr& Variant::Packet() const {
  if (!IsPacket()) WrongType(Type(), "数据包");
  return std::get<PacketPtr>(v_);
}

ComPtr<DispatchObject> Variant::Dispatch() const {
  if (Type() != VarType::Dispatch) WrongType(Type(), "对象");
  return std::get<ComPtr<DispatchObject>>(v_);
}

const std::string& Variant::TextRef() const {
  if (!IsText()) WrongType(Type(), "文本");
  return std::get<std::string>(v_);
}

bool Variant::operator==(const Variant& o) const {
  if (IsArray() && o.IsArray()) {
    const auto& a = Array();
    const auto& b = o.Array();
    // Arrays are compared here because v_ == would compare the shared_ptrs, not the contents. The
    // items compare element by element with this same operator.
    return a.lowBound == b.lowBound && a.items == b.items;
  }
  // Numbers of different types compare as floats: Int32 1 equals Double 1.0, and Bool true equals
  // Int32 -1.
  if (IsNumber() && o.IsNumber() && Type() != o.Type()) return AsFloat() == o.AsFloat();
  // Everything else uses std::variant equality, so values of differing types are unequal (Text "1"
  // is not Int32 1), and packets compare by pointer.
  return v_ == o.v_;
}

}  // namespace zid
