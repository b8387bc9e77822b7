// Client statements on SQLite: rewritten from the windows' dialect, prepared under an
// authorizer that lets them only read, run under a deadline and within the result's bounds.

#include <sqlite3.h>

#include <cctype>
#include <string>

#include "coordinator/sql_dialect.h"
#include "coordinator/sqlite_db.h"
#include "coordinator/sqlite_guard.h"
#include "platform/errors.h"

namespace zid::coord {
namespace {

// Text after the first statement: blanks, semicolons and comments only.
bool OnlyFillerLeft(const char* tail) {
  std::string_view s(tail ? tail : "");
  size_t i = 0;
  while (i < s.size()) {
    if (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == ';') {
      ++i;
    } else if (s.substr(i, 2) == "--") {
      const size_t e = s.find('\n', i);
      i = e == std::string_view::npos ? s.size() : e;
    } else if (s.substr(i, 2) == "/*") {
      const size_t e = s.find("*/", i + 2);
      i = e == std::string_view::npos ? s.size() : e + 2;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

PacketPtr SqliteDb::RunClientQuery(std::string_view clientSql, const QueryLimits& limits) {
  // SQLite would stop reading at the first NUL and run what came before it.
  if (clientSql.find('\0') != std::string_view::npos) throw Error(kNulByteText);
  const std::string sql = RewriteDialect(clientSql);
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  int rc = SQLITE_OK;
  std::string refused;
  {
    ReadOnlyAuthorizer guard(db_);
    rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &raw, &tail);
    refused = guard.Refusal();
  }
  SqliteStatement stmt(db_, raw);
  if (rc != SQLITE_OK && !refused.empty()) throw Error(refused);
  if ((rc & 0xFF) == SQLITE_AUTH) throw Error(kOnlyQueriesText);
  if (rc != SQLITE_OK) throw Error(Message());
  if (!raw) throw Error("查询语句为空");
  if (!OnlyFillerLeft(tail)) throw Error("一次只能执行一条查询语句");
  if (!sqlite3_stmt_readonly(raw)) throw Error(kOnlyQueriesText);
  QueryDeadline deadline(db_, limits);
  try {
    return stmt.ReadAll(limits);
  } catch (const SqliteError& e) {
    if (deadline.Expired()) throw Error(deadline.Message());
    // One value past the byte bound stops SQLite itself.
    if (e.PrimaryCode() == SQLITE_TOOBIG) throw Error(TooManyBytesText(limits));
    throw;
  }
}

}  // namespace zid::coord
