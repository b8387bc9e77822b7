#pragma once
// The statements of the goods lookup. Texts from the user go into them as SqlQuoted
// literals, so no text can end a literal early. "DB2" gets its own row limits; every other
// dialect gets the SQL Server form, which the embedded coordinator speaks as well.

#include <string>
#include <string_view>

namespace zid {

bool IsDb2(std::string_view dialect);

// The current year-month and the stock switch.
std::string LookupParamsSql();
// Mode 1: names containing the text, at most 1000.
std::string GoodsByNameSql(std::string_view dialect, std::string_view text);
// Mode 2: leaf goods whose number equals the text (exact) or begins with it, at most 1000.
std::string GoodsByNumberSql(std::string_view dialect, std::string_view text, bool exact);
// Mode 0: the shallowest level among the codes that begin with the text (null: none).
std::string GoodsMinLevelSql(std::string_view text);
// One level of the code hierarchy under a code prefix (no row limit, any dialect).
std::string GoodsLevelSql(int level, std::string_view code);
// The full record of a single match, with the barcode of the smallest unit ratio and its
// sub-code.
std::string GoodsRecordSql(std::string_view dialect, std::string_view code);
// The full record of a chosen row, with its base-unit barcode (unit ratio 1) if any.
std::string GoodsChosenSql(std::string_view dialect, std::string_view code);
// Stock of a goods over every storage in the monthly stock table of a year-month.
std::string GoodsStockSql(std::string_view yearMonth, std::string_view code);

}  // namespace zid
