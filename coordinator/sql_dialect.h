#pragma once
// The windows write their statements for SQL Server. These turn the subset they use into
// the engine's dialect: "top n" (also in subqueries) becomes a LIMIT at the end of its own
// select, left() our zid_left(), N'..' a plain literal, DB2's "fetch first n rows only" a
// LIMIT as well; isnull() becomes ifnull() on SQLite, coalesce() on PostgreSQL. len(),
// zid_left() and, on SQLite, getdate() are functions of the connection or the schema; on
// PostgreSQL getdate() becomes the server clock's time as a literal and a LIKE pattern
// literal gets "escape ''" (no escape character, as in the other two). Literals, quoted
// names and comments are never touched.

#include <string>
#include <string_view>

namespace zid::coord {

std::string RewriteDialect(std::string_view sql);
// `now`: the server clock's "YYYY-MM-DD HH:MM:SS".
std::string RewriteDialectForPostgres(std::string_view sql, std::string_view now);

}  // namespace zid::coord
