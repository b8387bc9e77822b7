#pragma once
// DataPacket: an immutable table of typed fields and rows, the unit in which query
// results and data sets travel. In process it is shared by reference (PacketPtr);
// packet_codec.h gives its byte encoding for files and the wire.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/variant.h"

namespace zid {

enum class FieldType : std::uint8_t {
  Text = 1,      // text(n): at most `size` GBK bytes
  Memo = 2,      // text without a size limit
  Integer = 3,   // 32-bit signed
  LargeInt = 4,  // 64-bit signed
  Float = 5,     // double
};

const char* FieldTypeName(FieldType t);
bool IsTextType(FieldType t);
bool IsIntegerType(FieldType t);

struct FieldDef {
  std::string name;
  FieldType type = FieldType::Text;
  std::int32_t size = 20;  // meaningful for Text only

  bool operator==(const FieldDef&) const = default;
};

// ASCII case-insensitive comparison; field and parameter names are ASCII.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Index of the field called `name` (letter case ignored), or -1.
int FindFieldDef(const std::vector<FieldDef>& fields, std::string_view name);

class DataPacket {
 public:
  const std::vector<FieldDef>& Fields() const { return fields_; }
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  int FindField(std::string_view name) const { return FindFieldDef(fields_, name); }
  // Like FindField, but raises DataSetError naming the field when it is missing.
  int FieldIndex(std::string_view name) const;
  size_t RowCount() const { return rows_; }

  bool IsNull(size_t row, int field) const;
  // Typed reads; the field must be of that storage kind (text/memo, integer, float).
  std::string_view Text(size_t row, int field) const;
  std::int64_t Int(size_t row, int field) const;
  double Float(size_t row, int field) const;
  // Any field as a Variant (Null for a null cell) or as text by the module's rules.
  Variant Value(size_t row, int field) const;
  std::string AsText(size_t row, int field) const;

  // A packet with the same fields and no rows.
  static std::shared_ptr<const DataPacket> Empty(std::vector<FieldDef> fields);

  // One column's storage, for bulk copies that would otherwise pay a checked call per cell.
  // Row r: nulls[r] != 0 marks a null cell; a text is chars[offsets[r], offsets[r + 1]); a
  // number is ints[r] or floats[r]. Pointers of the kinds the field does not use are null.
  struct ColumnView {
    const char* chars = nullptr;
    const std::uint32_t* offsets = nullptr;
    const std::int64_t* ints = nullptr;
    const double* floats = nullptr;
    const std::uint8_t* nulls = nullptr;
  };
  ColumnView Cells(int field) const;

 private:
  friend class PacketBuilder;
  struct Column {
    // Text and memo fields keep one byte buffer with row offsets (rows + 1 entries);
    // numbers one vector. `nulls` has one byte per row.
    std::string chars;
    std::vector<std::uint32_t> offsets{0};
    std::vector<std::int64_t> ints;
    std::vector<double> floats;
    std::vector<std::uint8_t> nulls;
  };
  std::vector<FieldDef> fields_;
  std::vector<Column> columns_;
  size_t rows_ = 0;
};

// Builds a packet row by row. Cells of a new row start null; only the last row can be set.
class PacketBuilder {
 public:
  explicit PacketBuilder(std::vector<FieldDef> fields);

  const std::vector<FieldDef>& Fields() const { return packet_->fields_; }
  void Reserve(size_t rows);
  void AddRow();
  void SetNull(int field);
  void SetText(int field, std::string_view value);
  void SetInt(int field, std::int64_t value);
  void SetFloat(int field, double value);
  // Converts to the field's type; empty and null give a null cell.
  void Set(int field, const Variant& value);
  size_t RowCount() const { return packet_->rows_; }

  // Hands over the packet; the builder must not be used afterwards.
  std::shared_ptr<const DataPacket> Build();

 private:
  DataPacket::Column& Cell(int field);
  std::shared_ptr<DataPacket> packet_;
};

}  // namespace zid
