#pragma once
// The records of one goods in a detail data set, and the grid rows that show them. Every
// detail data set is sorted with the goods code as first key, so one goods' records are
// contiguous: locate the first, read on while the code stays the same.

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/client_data_set.h"
#include "platform/string_grid.h"
#include "tenorprice/rows/row_mapping.h"

namespace zid::rows {

// The body of a detail grid: rows from `firstRow` up to the first row whose column `endCol`
// is empty.
struct GridBody {
  int firstRow;
  int endCol;
};

// Deletes every record of goods `code` (none for an empty code).
void DropGoodsRows(const std::string& code, ClientDataSet& records);

// Removes the grid's body rows; returns the row where new rows go (`body.firstRow`).
int EmptyDetailBody(StringGrid& grid, GridBody body);

// The body's rows, in order.
std::vector<std::vector<std::string>> BodyRows(const StringGrid& grid, GridBody body);

// Refills the grid's body with one row per record of goods `code`, in data set order, line
// numbers from 1. `adjust` may change a row's cells before the row goes in.
void ShowGoodsRecords(StringGrid& grid, GridBody body, ClientDataSet& records,
                      std::span<const ColumnField> columns, const std::string& code,
                      const std::function<void(std::vector<std::string>&)>& adjust = {});

// Fields that have no column but must survive a rewrite: a body row takes them from the
// record it replaces, matched by the key column and the row's position among the rows of
// that key (the n-th row of a key from the n-th record of it; a row beyond the records of
// its key, a duplicated line, from the last one).
struct CarriedFields {
  const char* keyField;
  int keyCol;
  std::vector<const char*> fields;
};

// Replaces the records of goods `code` by one record per body row, each with the `fixed`
// fields too, and the `carried` ones when given. Every number is read before anything
// changes: a cell that is no number raises ConvertError and leaves the records as they were.
void StoreGoodsRecords(const StringGrid& grid, GridBody body, ClientDataSet& records,
                       std::span<const ColumnField> columns, const std::string& code,
                       const std::vector<std::pair<std::string, Variant>>& fixed,
                       const CarriedFields* carried = nullptr);

}  // namespace zid::rows
