#pragma once
// Variant: the value type that crosses the coordinator interface. Texts are UTF-8.
// Arrays are one-dimensional with a lower bound and share their storage until
// written (copy on write), so passing a bill array around is cheap.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/dispatch.h"

namespace zid {

class DataPacket;
using PacketPtr = std::shared_ptr<const DataPacket>;
class Variant;

enum class VarType : std::uint8_t {
  Empty,
  Null,
  Bool,
  Int32,
  Int64,
  Double,
  Text,
  Array,
  Packet,
  Dispatch
};

struct VariantArray {
  std::int32_t lowBound = 0;
  std::vector<Variant> items;

  std::int32_t HighBound() const;  // defined below, where Variant is complete
};

class Variant {
 public:
  struct NullTag {
    bool operator==(const NullTag&) const = default;
  };

  Variant() = default;
  Variant(bool v) : v_(v) {}  // NOLINT: values convert implicitly, as variants do
  Variant(std::int32_t v) : v_(v) {}
  Variant(std::int64_t v) : v_(v) {}
  Variant(double v) : v_(v) {}
  Variant(std::string v) : v_(std::move(v)) {}
  Variant(std::string_view v) : v_(std::string(v)) {}
  Variant(const char* v) : v_(std::string(v)) {}
  Variant(PacketPtr p);
  Variant(ComPtr<DispatchObject> d);
  Variant(VariantArray a);

  static Variant Null() {
    Variant v;
    v.v_ = NullTag{};
    return v;
  }
  // An array low..high whose slots are all empty.
  static Variant MakeArray(std::int32_t low, std::int32_t high);
  static Variant TextArray(const std::vector<std::string>& texts);

  VarType Type() const { return static_cast<VarType>(v_.index()); }
  bool IsEmpty() const { return Type() == VarType::Empty; }
  bool IsNull() const { return Type() == VarType::Null; }
  bool IsEmptyOrNull() const { return IsEmpty() || IsNull(); }
  bool IsArray() const { return Type() == VarType::Array; }
  bool IsPacket() const { return Type() == VarType::Packet; }
  bool IsText() const { return Type() == VarType::Text; }
  bool IsNumber() const;

  // Conversions with the module's rules. Empty and null read as "" and 0; a float
  // reads as its shortest text of at most 15 significant digits; a text that is
  // not a number raises ConvertError on AsInt/AsFloat; arrays, packets and
  // dispatch objects convert to nothing and raise ConvertError.
  std::string AsText() const;
  std::int64_t AsInt() const;
  double AsFloat() const;
  bool AsBool() const;

  // Typed access; raises ConvertError when the variant holds something else.
  const VariantArray& Array() const;
  VariantArray& MutableArray();                         // unshares the array first
  const Variant& operator[](std::int32_t index) const;  // bounds-checked element
  Variant& operator[](std::int32_t index);
  const PacketPtr& Packet() const;
  ComPtr<DispatchObject> Dispatch() const;
  const std::string& TextRef() const;

  bool operator==(const Variant& o) const;

 private:
  std::variant<std::monostate, NullTag, bool, std::int32_t, std::int64_t, double, std::string,
               std::shared_ptr<VariantArray>, PacketPtr, ComPtr<DispatchObject>>
      v_;
};

inline std::int32_t VariantArray::HighBound() const {
  return lowBound + static_cast<std::int32_t>(items.size()) - 1;
}

// Names a type for messages ("text", "array", ...).
const char* VarTypeName(VarType t);

}  // namespace zid
