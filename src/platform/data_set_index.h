#pragma once
// The orders of a client data set: an index names its key fields and options and keeps
// the ids of all records in key order in a RecordTree. Records with equal keys keep their
// insertion order (the store's labels break ties), so every order is total and a record's
// position can be found again from its own cells in O(log n).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/record_store.h"
#include "platform/record_tree.h"
#include "platform/variant.h"

namespace zid {

struct IndexOptions {
  bool descending = false;       // the whole key descending; ties stay in insertion order
  bool caseInsensitive = false;  // texts compare with ASCII letters folded
};

// A field of a key: the store column and how its cells compare.
struct KeyPart {
  int column = 0;
  FieldType type = FieldType::Text;
};

// A value searched for in one key field, already converted to the field's kind.
struct KeyValue {
  bool null = true;
  std::string text;
  std::int64_t i = 0;
  double f = 0;
};

// Converts a searched value to the kind of field `type`; empty and null give a null value.
// Raises ConvertError for a text that is not a number in a number field.
KeyValue MakeKeyValue(const Variant& v, FieldType type);

// Nulls first, then texts bytewise (ASCII letters folded when caseInsensitive), numbers
// numerically (NaN after every number).
int CompareCells(const RecordStore& s, std::uint32_t a, std::uint32_t b, const KeyPart& p,
                 bool caseInsensitive);
int CompareCellToValue(const RecordStore& s, std::uint32_t slot, const KeyPart& p,
                       const KeyValue& v, bool caseInsensitive);
// Equality for Locate; `partial` lets a text value match the start of the cell.
bool CellMatches(const RecordStore& s, std::uint32_t slot, const KeyPart& p, const KeyValue& v,
                 bool caseInsensitive, bool partial);

// Splits "f_a;f_b" into trimmed names, dropping empty ones.
std::vector<std::string> SplitFieldList(std::string_view list);

class DataSetIndex {
 public:
  DataSetIndex(std::string name, std::vector<std::string> fieldNames, IndexOptions options);

  const std::string& Name() const { return name_; }
  const std::vector<std::string>& FieldNames() const { return fieldNames_; }
  const IndexOptions& Options() const { return options_; }
  const std::vector<KeyPart>& Parts() const { return parts_; }
  // False while a key field is missing from the data set's fields.
  bool Resolved() const { return resolved_; }
  // Finds the key fields among `fields` (letter case ignored). Returns the first missing name.
  std::string Resolve(const std::vector<FieldDef>& fields);

  RecordTree& Tree() { return tree_; }
  const RecordTree& Tree() const { return tree_; }

  // Key order only (labels not consulted).
  int CompareKeys(const RecordStore& s, std::uint32_t a, std::uint32_t b) const;
  // The full order: keys, then insertion order.
  bool Before(const RecordStore& s, std::uint32_t a, std::uint32_t b) const {
    const int c = CompareKeys(s, a, b);
    return c != 0 ? c < 0 : s.Label(a) < s.Label(b);
  }
  // Compares the leading key.size() fields of a record with a search key.
  int CompareToKey(const RecordStore& s, std::uint32_t slot,
                   const std::vector<KeyValue>& key) const;

  // Rebuilds the tree from every live record; `ids` lists them in insertion order. Input that
  // is in order already costs one comparison per record, anything else is sorted first.
  void Build(const RecordStore& s, const std::vector<std::uint32_t>& ids) {
    tree_.Assign(Sorted(s, ids));
  }
  // `ids` (in insertion order) put in this index's order.
  std::vector<std::uint32_t> Sorted(const RecordStore& s, std::vector<std::uint32_t> ids) const;
  void Insert(const RecordStore& s, std::uint32_t slot);
  void Erase(const RecordStore& s, std::uint32_t slot);
  // The entry of a record in the tree (the record must be in it).
  RecordTree::Cursor Find(const RecordStore& s, std::uint32_t slot) const;
  // The first record whose leading fields are not below `key`.
  RecordTree::Cursor LowerBound(const RecordStore& s, const std::vector<KeyValue>& key) const;

 private:
  std::string name_;
  std::vector<std::string> fieldNames_;
  IndexOptions options_;
  std::vector<KeyPart> parts_;
  bool resolved_ = false;
  RecordTree tree_;
};

}  // namespace zid
