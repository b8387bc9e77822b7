/*
 * Moves one goods' records between a detail data set and the body rows of a detail grid. FirstOf
 * positions the data set on the goods' first record, and SameGoods keeps a loop going while the
 * code matches, so every function here moves the data set's cursor. ShowGoodsRecords empties the
 * grid body and refills it one row per record. StoreGoodsRecords first reads and converts every
 * body row, then deletes the goods' records and appends one record per row, with carried fields
 * matched back from the deleted records.
 */
#include "tenorprice/rows/goods_records.h"

#include <algorithm>
#include <map>

namespace zid::rows {
namespace {

using Values = std::vector<Variant>;

// Positions the data set on the first record of `code` (its index leads with the goods code).
bool FirstOf(ClientDataSet& ds, const std::string& code) {
  // An empty code never matches, so callers treat it as having no records instead of searching for
  // a blank key.
  return !code.empty() && ds.FindKey({Variant(code)});
}

bool SameGoods(ClientDataSet& ds, const Field& goods, const std::string& code) {
  return !ds.Eof() && goods.AsString() == code;
}

int BodyEnd(const StringGrid& grid, GridBody body) {
  int end = body.firstRow;
  while (end <= grid.LastBodyRow() && !grid.Cell(body.endCol, end).empty()) ++end;
  return end;
}

// The carried fields of each record of goods `code`, by key, in record order.
std::map<std::string, std::vector<Values>> CarriedValues(ClientDataSet& ds, const std::string& code,
                                                         const CarriedFields& carried) {
  std::map<std::string, std::vector<Values>> out;
  if (!FirstOf(ds, code)) return out;
  const Field& spbm = ds.FieldByName("f_spbm");
  const Field& key = ds.FieldByName(carried.keyField);
  std::vector<const Field*> fields;
  for (const char* f : carried.fields) fields.push_back(&ds.FieldByName(f));
  // Records are grouped by key in record order, so the n-th entry of a key is that key's n-th
  // record.
  for (; SameGoods(ds, spbm, code); ds.Next()) {
    Values v;
    for (const Field* f : fields) v.push_back(f->Value());
    out[key.AsString()].push_back(std::move(v));
  }
  return out;
}

// What each body row carries over, in row order (nulls for a key no record had).
std::vector<std::vector<std::pair<Field*, Variant>>> CarriedRows(
    ClientDataSet& ds, const std::string& code, const CarriedFields& carried,
    const std::vector<std::vector<std::string>>& rows) {
  const auto before = CarriedValues(ds, code, carried);
  std::map<std::string, size_t> seen;
  std::vector<std::vector<std::pair<Field*, Variant>>> out;
  for (const auto& cells : rows) {
    const std::string& key = cells[static_cast<size_t>(carried.keyCol)];
    // nth counts how many earlier rows had this key.
    const size_t nth = seen[key]++;
    const auto it = before.find(key);
    std::vector<std::pair<Field*, Variant>> values;
    for (size_t f = 0; f < carried.fields.size(); ++f) {
      Variant v;
      // A row beyond its key's records reuses the last one: with two records of key A, a third row
      // of A takes index min(2, 1) = 1. For a key that no record had, every value stays a null
      // Variant.
      if (it != before.end()) v = it->second[std::min(nth, it->second.size() - 1)][f];
      values.emplace_back(&ds.FieldByName(carried.fields[f]), std::move(v));
    }
    out.push_back(std::move(values));
  }
  return out;
}

}  // namespace

// The loop relies on Delete leaving the following record current, so it stops at the first record
// of another goods or at the end.
void DropGoodsRows(const std::string& code, ClientDataSet& records) {
  if (!FirstOf(records, code)) return;
  Field& spbm = records.FieldByName("f_spbm");
  while (SameGoods(records, spbm, code)) records.Delete();
}

int EmptyDetailBody(StringGrid& grid, GridBody body) {
  grid.RemoveRows(body.firstRow, BodyEnd(grid, body) - body.firstRow);
  return body.firstRow;
}

std::vector<std::vector<std::string>> BodyRows(const StringGrid& grid, GridBody body) {
  std::vector<std::vector<std::string>> rows;
  for (int r = body.firstRow, end = BodyEnd(grid, body); r < end; ++r)
    rows.push_back(grid.RowCells(r));
  return rows;
}

void ShowGoodsRecords(StringGrid& grid, GridBody body, ClientDataSet& records,
                      std::span<const ColumnField> columns, const std::string& code,
                      const std::function<void(std::vector<std::string>&)>& adjust) {
  int at = EmptyDetailBody(grid, body);
  if (!FirstOf(records, code)) return;
  const RecordRows map(columns, records);
  const Field& spbm = records.FieldByName("f_spbm");
  for (; SameGoods(records, spbm, code); records.Next(), ++at) {
    // Rows go in one at a time from firstRow onward, and at - body.firstRow + 1 numbers them 1, 2,
    // 3 in data set order.
    grid.InsertRows(at, 1);
    std::vector<std::string> cells(static_cast<size_t>(grid.ColCount()));
    map.ShowRecord(cells, at - body.firstRow + 1);
    if (adjust) adjust(cells);
    grid.SetRowCells(at, std::move(cells));
  }
}

void StoreGoodsRecords(const StringGrid& grid, GridBody body, ClientDataSet& records,
                       std::span<const ColumnField> columns, const std::string& code,
                       const std::vector<std::pair<std::string, Variant>>& fixed,
                       const CarriedFields* carried) {
  RecordRows map(columns, records);
  map.SetFixed(fixed);
  const auto rows = BodyRows(grid, body);
  std::vector<RowValues> values;
  for (const auto& cells : rows) values.push_back(map.Read(cells));
  // Carried values are collected before DropGoodsRows deletes the records they come from, and Read
  // above has already converted every row, so a bad number raises before any record is touched.
  const auto carry = carried ? CarriedRows(records, code, *carried, rows)
                             : std::vector<std::vector<std::pair<Field*, Variant>>>{};
  // Controls stay disabled across the delete and all the appends, so bound views do not follow
  // each step.
  records.DisableControls();
  DropGoodsRows(code, records);
  for (size_t r = 0; r < rows.size(); ++r)
    map.Append(rows[r], values[r], carried ? carry[r] : RecordRows::Extra{});
  records.EnableControls();
}

}  // namespace zid::rows
