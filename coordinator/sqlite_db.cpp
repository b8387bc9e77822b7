#include "coordinator/sqlite_db.h"

#include <filesystem>
#include <utility>

#include "platform/errors.h"

namespace zid::coord {
namespace {

// Appends the connection's error text and code to `what`; with no connection it throws `what`
// alone with SQLITE_ERROR. Every caller here passes an empty `what`, so the message is just the
// error text.
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
  std::string msg(what);
  const int rc = db ? sqlite3_errcode(db) : SQLITE_ERROR;
  if (db) msg += (msg.empty() ? "" : ": ") + ErrorText(db, rc);
  throw SqliteError(msg, rc);
}

// Switches off what a connection of ours never needs and an attacker would: installing
// full-text tokenizers by pointer, loading extensions, schema tricks.
void Harden(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  // Defensive mode refuses statements that could corrupt the file directly, such as writes to
  // sqlite_dbpage. With the schema untrusted, views and triggers may call only functions flagged
  // innocuous, and RegisterSqlFunctions flags its functions that way.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// Marks our files, so that another program's SQLite file is not taken for an empty one.
constexpr int kApplicationId = 0x5A494443;  // "ZIDC"

int PragmaInt(SqliteDb& db, const char* pragma) {
  Statement s = db.Prepare(std::string("pragma ") + pragma);
  return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

// "file:/abs/path?immutable=1", with the characters a URI gives meaning escaped.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  // Only '%', '?' and '#' are percent-escaped, so '/d/a?b.db' becomes
  // 'file:/d/a%3fb.db?immutable=1'.
  for (char c : std::filesystem::absolute(path).string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789abcdef";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[static_cast<unsigned char>(c) & 15];
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

std::string ErrorText(sqlite3* db, int rc) {
  // Extended codes are on (see the constructor), so the low byte selects the primary code:
  // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, which is SQLITE_BUSY.
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return kBusyText;
    case SQLITE_TOOBIG: return "数据过大，超过了允许的长度";
    case SQLITE_NOMEM: return "服务器内存不足";
    case SQLITE_INTERRUPT: return "操作已中止";
    case SQLITE_READONLY: return "数据库只读，不能修改";
    case SQLITE_NOTADB: return "该文件不是数据库";
    case SQLITE_CORRUPT: return "数据库文件已损坏";
    // Any other code keeps SQLite's own text: the connection's latest message, or the generic text
    // for the code when there is no connection.
    default: return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  }
}

SqliteDb::SqliteDb(const std::string& path, Access access) : path_(path) {
  // NOMUTEX means the connection does no locking of its own, so one SqliteDb must not be used from
  // two threads at once.
  int flags = SQLITE_OPEN_NOMUTEX;
  std::string name = path;
  switch (access) {
    case Access::kReadWrite: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case Access::kReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Access::kImmutable:
      flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
      name = ImmutableUri(path);
      break;
  }
  const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = "不能打开数据库 " + path;
    if (db_) msg += ": " + std::string(sqlite3_errmsg(db_));
    // SQLite can hand back a handle even when opening fails, so it is closed here. The destructor
    // does not run for a constructor that throws.
    sqlite3_close(db_);
    db_ = nullptr;
    throw Error(msg);
  }
  // From here on every rc carries extended bits, which is why ErrorText and PrimaryCode mask with
  // 0xFF.
  sqlite3_extended_result_codes(db_, 1);
  // A locked database is retried for up to kBusyMilliseconds before the call fails with
  // SQLITE_BUSY.
  sqlite3_busy_timeout(db_, kBusyMilliseconds);
  Harden(db_);
}

SqliteDb::~SqliteDb() {
  sqlite3_close_v2(db_);
}

void SqliteDb::Exec(std::string_view sql) {
  // sqlite3_exec needs a NUL-terminated string, so the view is copied first. Every statement in
  // the text runs, and no rows are read.
  const std::string text(sql);
  if (const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK)
    throw SqliteError(ErrorText(db_, rc), rc);
}

Statement SqliteDb::Prepare(std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  // The explicit length means no terminator is needed. Text after the first statement is silently
  // ignored.
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
      SQLITE_OK)
    Fail(db_, "");
  return Statement(std::make_unique<SqliteStatement>(db_, stmt));
}

Statement SqliteDb::PrepareInsert(std::string_view table, const std::vector<std::string>& columns) {
  std::string names, marks;
  for (const std::string& c : columns) {
    // Columns {"a","b"} on table t build "insert into t(a, b) values(?, ?)". Names go in unquoted
    // and unescaped.
    names += (names.empty() ? "" : ", ") + c;
    marks += marks.empty() ? "?" : ", ?";
  }
  return Prepare("insert into " + std::string(table) + "(" + names + ") values(" + marks + ")");
}

bool SqliteDb::TableExists(std::string_view name) {
  // The name is bound rather than spliced into the SQL. NOCASE folds ASCII letters only, so
  // "Users" finds "users".
  Statement s = Prepare("select 1 from sqlite_master where type='table' and name=? collate nocase");
  s.Bind(1, name);
  return s.Step();
}

std::int64_t SqliteDb::LastInsertRowId() const {
  return sqlite3_last_insert_rowid(db_);
}

int SqliteDb::Changes() const {
  return sqlite3_changes(db_);
}

std::string SqliteDb::Message() const {
  return sqlite3_errmsg(db_);
}

void SqliteDb::Begin(TxKind kind) {
  // BEGIN IMMEDIATE takes the write lock at once, so a conflict with another writer waits, and
  // fails, here rather than partway through the transaction.
  Exec(kind == TxKind::kWrite ? "begin immediate" : "begin");
}

void SqliteDb::Commit() {
  Exec("commit");
}

void SqliteDb::Rollback() noexcept {
  // Errors are ignored so this can run from a destructor or a catch block; a rollback with no open
  // transaction just fails quietly.
  sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(stmt_);
}

void SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before Step.
  if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK)
    Fail(db_, "");
}

void SqliteStatement::Bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail(db_, "");
}

void SqliteStatement::Bind(int index, double value) {
  if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) Fail(db_, "");
}

void SqliteStatement::BindNull(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) Fail(db_, "");
}

bool SqliteStatement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The text is read before the reset so it describes this step's failure. The reset leaves the
  // statement ready to run again.
  const std::string msg = ErrorText(db_, rc);
  sqlite3_reset(stmt_);
  throw SqliteError(msg, rc);
}

void SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
}

int SqliteStatement::ColumnCount() const {
  return sqlite3_column_count(stmt_);
}

bool SqliteStatement::IsNull(int col) const {
  return sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}

std::string_view SqliteStatement::TextView(int col) const {
  // The view points into SQLite's buffer and stays valid only until the next Step, Reset or other
  // read of this column. A NULL cell gives a null pointer and so an empty view.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  if (!p) return {};
  return std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col)));
}

std::int64_t SqliteStatement::Int(int col) const {
  return sqlite3_column_int64(stmt_, col);
}

double SqliteStatement::Float(int col) const {
  return sqlite3_column_double(stmt_, col);
}

void SqliteDb::UseClock(const ServerClock* clock) {
  // The clock pointer is kept as getdate's user data, so it must outlive every statement that
  // calls getdate.
  RegisterSqlFunctions(db_, clock);
}

int SqliteDb::StoredSchemaVersion() {
  return PragmaInt(*this, "user_version");
}

bool SqliteDb::HasForeignTables() {
  Statement s = Prepare("select 1 from sqlite_master limit 1");
  // True only when the file already holds some schema object and its application_id is not ours.
  // An empty file, or one stamped by MarkSchema, answers false.
  return s.Step() && PragmaInt(*this, "application_id") != kApplicationId;
}

void SqliteDb::MarkSchema(int version) {
  // The id is stamped before the version, so a file that has a schema version always carries our
  // id as well.
  Exec("pragma application_id=" + std::to_string(kApplicationId));
  Exec("pragma user_version=" + std::to_string(version));
}

}  // namespace zid::coord
