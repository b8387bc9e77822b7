#pragma once
// Field: a handle on one field of a ClientDataSet. It reads and writes the data set's
// current record, or its edit buffer while the data set is in Edit or Insert state. A
// handle stays valid as long as the data set's structure does not change.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data_packet.h"
#include "platform/record_store.h"
#include "platform/variant.h"

namespace zid {

class ClientDataSet;

class Field {
 public:
  Field(ClientDataSet& owner, int index, FieldDef def)
      : owner_(&owner), index_(index), def_(std::move(def)) {}
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  const std::string& FieldName() const { return def_.name; }
  FieldType DataType() const { return def_.type; }
  int Size() const { return def_.size; }
  int Index() const { return index_; }
  const FieldDef& Def() const { return def_; }

  // Reads: a null cell (or no current record) reads as "" and 0. A float reads as its
  // shortest text; a text reads as a number strictly (ConvertError), empty text as 0.
  bool IsNull() const;
  Variant Value() const;  // Null for a null cell
  std::string AsString() const;
  std::int64_t AsInteger() const;
  double AsFloat() const;

  // Writes need Edit or Insert state (DataSetError otherwise). A text longer than a
  // text(n) field is cut to n GBK bytes at a character boundary; an empty text makes a
  // number field null; a text that is not a number raises ConvertError.
  void SetValue(const Variant& v);
  void SetAsString(std::string_view v);
  void SetAsInteger(std::int64_t v);
  void SetAsFloat(double v);
  void Clear();

 private:
  ClientDataSet* owner_;
  int index_;
  FieldDef def_;
};

// Cell conversions shared by Field and the packet loader. `cutTexts` applies the text(n)
// limit; loading keeps texts whole.
void StoreText(RecordStore& s, std::uint32_t slot, int col, const FieldDef& def, std::string_view v,
               bool cutTexts);
void StoreInteger(RecordStore& s, std::uint32_t slot, int col, const FieldDef& def, std::int64_t v);
void StoreFloat(RecordStore& s, std::uint32_t slot, int col, const FieldDef& def, double v);
void StoreValue(RecordStore& s, std::uint32_t slot, int col, const FieldDef& def, const Variant& v,
                bool cutTexts);
Variant CellValue(const RecordStore& s, std::uint32_t slot, int col, FieldType type);
std::string CellText(const RecordStore& s, std::uint32_t slot, int col, FieldType type);

}  // namespace zid
