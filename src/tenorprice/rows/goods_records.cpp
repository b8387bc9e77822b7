#include "tenorprice/rows/goods_records.h"

namespace zid::rows {
namespace {

// Positions the data set on the first record of `code` (its index leads with the goods code).
bool FirstOf(ClientDataSet& ds, const std::string& code) {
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

}  // namespace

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
    grid.InsertRows(at, 1);
    std::vector<std::string> cells(static_cast<size_t>(grid.ColCount()));
    map.ShowRecord(cells, at - body.firstRow + 1);
    if (adjust) adjust(cells);
    grid.SetRowCells(at, std::move(cells));
  }
}

void StoreGoodsRecords(const StringGrid& grid, GridBody body, ClientDataSet& records,
                       std::span<const ColumnField> columns, const std::string& code,
                       const std::vector<std::pair<std::string, Variant>>& fixed) {
  RecordRows map(columns, records);
  map.SetFixed(fixed);
  const auto rows = BodyRows(grid, body);
  std::vector<RowValues> values;
  for (const auto& cells : rows) values.push_back(map.Read(cells));
  records.DisableControls();
  DropGoodsRows(code, records);
  for (size_t r = 0; r < rows.size(); ++r) map.Append(rows[r], values[r]);
  records.EnableControls();
}

}  // namespace zid::rows
