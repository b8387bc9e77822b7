#pragma once
// The windows write their statements for SQL Server. These turn the subset they use into
// SQLite: "top n" (also in subqueries) becomes a LIMIT at the end of its own select,
// isnull() ifnull(), left() our registered zid_left(), N'..' a plain literal, and DB2's
// "fetch first n rows only" a LIMIT as well. len(), getdate() and the rest are functions
// registered on the connection (RegisterSqlFunctions). Literals, quoted names and comments
// are never touched.

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace zid::coord {

std::string RewriteDialect(std::string_view sql);

// zid_left(text, n), len(text), getdate(); getdate() answers `clock` (see ServerClock).
class ServerClock;
void RegisterSqlFunctions(sqlite3* db, const ServerClock* clock);

}  // namespace zid::coord
