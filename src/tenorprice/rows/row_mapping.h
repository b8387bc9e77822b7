#pragma once
// How the cells of a grid row and the fields of a record stand for each other. Each grid of
// the pricing window has one table of ColumnField (bill_rows.h); showing a record and storing
// a row both read that table, so a column and its field are named once.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/client_data_set.h"
#include "platform/data_packet.h"

namespace zid::rows {

// How a field's value becomes its cell's text.
enum class Show {
  None,           // the cell is left as it is
  LineNo,         // the row's line number (no field)
  Text,           // the field's text
  Money,          // "0.00", empty when zero
  YesNo,          // 1 "是", anything else "否"
  YesNoOrKeep,    // 1 "是", 0 "否", anything else leaves the cell as it is
  PriceMode,      // 1 "折扣率", anything else "定价"
  SupplierMode,   // "0" "经销", "1" "代销", "2" "联销", anything else "未定"
  Weighing,       // "1" "称重", "2" "计量", anything else "标准"
  Purchase,       // "1" "地采", anything else "联采"
  PositiveRatio,  // the text when it rounds to a positive integer, else "1"
  CodeName,       // field + " " + second field
};

// How a cell's text goes back into its field.
enum class Store {
  None,          // the field is not written from the row
  Text,          // the text as it stands
  Number,        // TextToNumber
  Integer,       // TextToInt
  YesNo,         // "是" 1, anything else 0
  PriceMode,     // "折扣率" 1, anything else 0
  SupplierMode,  // "经销" "0", "代销" "1", "联销" "2", anything else "9"
  Weighing,      // "称重" "1", "计量" "2", anything else "0"
  Percent,       // TextToNumber of the text without its last character (the "%")
  CodeName,      // the text before the first blank into the field, the rest into the second
};

struct ColumnField {
  int col;
  const char* field;  // null for Show::LineNo
  Show show;
  Store store;
  // Store: a field that takes the same value too; CodeName: the name's field, both ways.
  const char* second = nullptr;
};

// A converted value a cell stores: a number, or a code the text maps to. Texts are taken
// from the row's cells as they are.
struct StoredValue {
  double number = 0;
  const char* code = nullptr;
};
// The values of a row in the order of its table; read before anything is written, so that a
// cell that is no number stops the store with the records as they were.
using RowValues = std::vector<StoredValue>;

// A table bound to the fields of a data set.
class RecordRows {
 public:
  RecordRows(std::span<const ColumnField> columns, ClientDataSet& records);

  // The current record into the mapped cells of `cells` (sized by the caller).
  void ShowRecord(std::vector<std::string>& cells, int lineNo) const;
  // What a row's cells store; raises ConvertError for a number cell that is no number.
  RowValues Read(const std::vector<std::string>& cells) const;
  // Fields every appended record takes as they are (bill number, goods code).
  void SetFixed(const std::vector<std::pair<std::string, Variant>>& fixed);
  // Fields of one record with their values.
  using Extra = std::span<const std::pair<Field*, Variant>>;
  // Appends and posts a record of the row's `cells` (converted as Read gave `values`), the
  // fixed fields and the `extra` ones.
  void Append(const std::vector<std::string>& cells, const RowValues& values, Extra extra = {});
  // The fields of the data set that neither a row, the fixed fields nor `kept` write.
  std::vector<Field*> Unwritten(std::span<Field* const> kept) const;
  // Rewrites the current record as Append would write a new one, except that the fields
  // Unwritten did not name keep their values (those it named become null).
  void Overwrite(const std::vector<std::string>& cells, const RowValues& values,
                 std::span<Field* const> unwritten);

 private:
  void WriteColumns(const std::vector<std::string>& cells, const RowValues& values);

  std::span<const ColumnField> columns_;
  ClientDataSet& records_;
  std::vector<Field*> fields_, seconds_;
  std::vector<std::pair<Field*, Variant>> fixed_;
};

// A table bound to the fields of a reply packet (a missing field shows empty).
class PacketRows {
 public:
  PacketRows(std::span<const ColumnField> columns, const DataPacket& packet);

  void ShowRow(size_t row, std::vector<std::string>& cells, int lineNo) const;

 private:
  std::span<const ColumnField> columns_;
  const DataPacket& packet_;
  std::vector<int> fields_, seconds_;
};

// The fields a table names, in order (the record fields its grid shows or stores).
std::vector<std::string_view> MappedFields(std::span<const ColumnField> columns);

// The cell text of a shown value (every kind but LineNo, Money and CodeName, which need
// more than the value's text; YesNoOrKeep gives "" where it keeps the cell).
std::string ShowText(Show how, std::string text);

}  // namespace zid::rows
