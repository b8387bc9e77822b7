#include "coordinator/query_service.h"

#include <sqlite3.h>

#include <cctype>
#include <limits>
#include <string>
#include <vector>

#include "coordinator/sql_dialect.h"
#include "coordinator/sqlite_db.h"
#include "platform/errors.h"
#include "platform/gbk.h"

namespace zid::coord {
namespace {

// Only reading compiles while a client statement is prepared.
int ReadOnlyAuthorizer(void*, int action, const char*, const char*, const char*, const char*) {
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    default: return SQLITE_DENY;
  }
}

class AuthorizerScope {
 public:
  explicit AuthorizerScope(sqlite3* db) : db_(db) {
    sqlite3_set_authorizer(db_, ReadOnlyAuthorizer, nullptr);
  }
  ~AuthorizerScope() { sqlite3_set_authorizer(db_, nullptr, nullptr); }
  AuthorizerScope(const AuthorizerScope&) = delete;
  AuthorizerScope& operator=(const AuthorizerScope&) = delete;

 private:
  sqlite3* db_;
};

constexpr const char* kOnlyQueries = "只能执行查询语句，不能修改数据或表结构";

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

struct Cell {
  int type = SQLITE_NULL;
  std::int64_t i = 0;
  double d = 0;
  std::string s;
};

// The field type a declared column type asks for, or nothing for an expression.
bool DeclaredField(const char* decl, FieldDef& f) {
  if (!decl) return false;
  std::string t;
  for (const char* p = decl; *p; ++p)
    t += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  if (t.find("INT") != std::string::npos) {
    f.type = FieldType::Integer;
  } else if (t.find("CHAR") != std::string::npos) {
    f.type = FieldType::Text;
    const size_t open = t.find('(');
    f.size = open == std::string::npos ? 20 : std::atoi(t.c_str() + open + 1);
    if (f.size <= 0) f.size = 20;
  } else if (t.find("TEXT") != std::string::npos || t.find("CLOB") != std::string::npos) {
    f.type = FieldType::Memo;
  } else if (t.find("REAL") != std::string::npos || t.find("FLOA") != std::string::npos ||
             t.find("DOUB") != std::string::npos) {
    f.type = FieldType::Float;
  } else {
    return false;
  }
  return true;
}

// Widens the field so that every value of its column fits without loss.
void FitValues(FieldDef& f, bool declared, const std::vector<std::vector<Cell>>& rows, int col) {
  bool anyText = false, anyFloat = false, anyInt = false, wide = false;
  size_t longest = 0;
  for (const auto& row : rows) {
    const Cell& c = row[static_cast<size_t>(col)];
    if (c.type == SQLITE_TEXT || c.type == SQLITE_BLOB) {
      anyText = true;
      longest = std::max(longest, GbkLength(c.s));
    } else if (c.type == SQLITE_FLOAT) {
      anyFloat = true;
    } else if (c.type == SQLITE_INTEGER) {
      anyInt = true;
      wide = wide || c.i < std::numeric_limits<std::int32_t>::min() ||
             c.i > std::numeric_limits<std::int32_t>::max();
    }
  }
  if (!declared) {
    f.type = anyText    ? FieldType::Text
             : anyFloat ? FieldType::Float
             : anyInt   ? FieldType::Integer
                        : FieldType::Text;
    f.size = 20;
  } else if (anyText && !IsTextType(f.type)) {
    f.type = FieldType::Text;
    f.size = 20;
  } else if (anyFloat && IsIntegerType(f.type)) {
    f.type = FieldType::Float;
  }
  if (f.type == FieldType::Integer && wide) f.type = FieldType::LargeInt;
  if (f.type == FieldType::Text && static_cast<size_t>(f.size) < longest)
    f.size = static_cast<std::int32_t>(longest);
}

}  // namespace

PacketPtr ReadAllRows(Statement& stmt) {
  sqlite3_stmt* h = stmt.Handle();
  const int cols = stmt.ColumnCount();
  std::vector<std::vector<Cell>> rows;
  while (stmt.Step()) {
    auto& row = rows.emplace_back(static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c) {
      Cell& cell = row[static_cast<size_t>(c)];
      cell.type = sqlite3_column_type(h, c);
      if (cell.type == SQLITE_INTEGER)
        cell.i = stmt.Int(c);
      else if (cell.type == SQLITE_FLOAT)
        cell.d = stmt.Float(c);
      else if (cell.type != SQLITE_NULL)
        cell.s = stmt.Text(c);
    }
  }
  std::vector<FieldDef> fields(static_cast<size_t>(cols));
  for (int c = 0; c < cols; ++c) {
    FieldDef& f = fields[static_cast<size_t>(c)];
    f.name = sqlite3_column_name(h, c);
    const bool declared = DeclaredField(sqlite3_column_decltype(h, c), f);
    FitValues(f, declared, rows, c);
  }
  PacketBuilder b(std::move(fields));
  b.Reserve(rows.size());
  for (const auto& row : rows) {
    b.AddRow();
    for (int c = 0; c < cols; ++c) {
      const Cell& cell = row[static_cast<size_t>(c)];
      switch (cell.type) {
        case SQLITE_INTEGER: b.SetInt(c, cell.i); break;
        case SQLITE_FLOAT: b.SetFloat(c, cell.d); break;
        case SQLITE_NULL: break;
        default: b.SetText(c, cell.s); break;
      }
    }
  }
  return b.Build();
}

PacketPtr RunReadOnlyQuery(SqliteDb& db, std::string_view clientSql) {
  const std::string sql = RewriteDialect(clientSql);
  AuthorizerScope guard(db.Handle());
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  const int rc =
      sqlite3_prepare_v2(db.Handle(), sql.c_str(), static_cast<int>(sql.size()), &raw, &tail);
  Statement stmt(db.Handle(), raw);
  if ((rc & 0xFF) == SQLITE_AUTH) throw Error(kOnlyQueries);
  if (rc != SQLITE_OK) throw Error(db.Message());
  if (!raw) throw Error("查询语句为空");
  if (!OnlyFillerLeft(tail)) throw Error("一次只能执行一条查询语句");
  if (!sqlite3_stmt_readonly(raw)) throw Error(kOnlyQueries);
  return ReadAllRows(stmt);
}

}  // namespace zid::coord
