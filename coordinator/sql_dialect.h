#pragma once
// The windows, the policies and the users of the batch builder write their statements for
// SQL Server. These turn them into the engine's dialect so that each gives SQL Server's
// answer, or refuse them with Error("不支持的 SQL 写法：…") naming the construct. What each
// construct becomes is listed in docs/coordinator.md ("SQL from the windows"); literals,
// quoted names and comments are never touched. The functions called on SQLite are
// registered on every connection (sqlite_functions.cpp); on PostgreSQL they live in schema
// zid (pg_sql_server_functions.cpp) and are called schema-qualified.

#include <string>
#include <string_view>

#include "coordinator/sql_tokens.h"

namespace zid::coord {

inline constexpr const char* kUnsupportedSql = "不支持的 SQL 写法：";

std::string RewriteDialect(std::string_view sql);
// `now`: the server clock's "YYYY-MM-DD HH:MM:SS", which getdate() becomes.
std::string RewriteDialectForPostgres(std::string_view sql, std::string_view now);

// Whether `name` (as a client statement's guard sees it: no schema, any letter case) is one
// of the functions the rewritten text calls on that engine.
bool IsDialectFunction(std::string_view name, SqlEngine engine);

}  // namespace zid::coord
