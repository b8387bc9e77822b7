#pragma once
// The storage on one SQLite file: a connection, its prepared statements and transactions.
// Every failure raises SqliteError with SQLite's own message (in Chinese for what a user may
// meet), so services can turn it into a refusal and the transaction guard rolls back.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "coordinator/database.h"

namespace zid::coord {

// How long a statement waits for another connection's write lock before it gives up.
inline constexpr int kBusyMilliseconds = 5000;

// SQLite's message for `rc`, in Chinese for what a user may meet: a busy database, an
// oversize value, a stopped statement.
std::string ErrorText(sqlite3* db, int rc);

// A failed statement, with SQLite's result code for those that tell failures apart.
class SqliteError : public Error {
 public:
  SqliteError(std::string message, int code) : Error(std::move(message)), code_(code) {}
  int PrimaryCode() const { return code_ & 0xFF; }

 private:
  int code_;
};

class ServerClock;
// zid_left(text, n), len(text), getdate(); getdate() answers `clock` (see ServerClock).
void RegisterSqlFunctions(sqlite3* db, const ServerClock* clock);

class SqliteStatement : public StatementImpl {
 public:
  SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  ~SqliteStatement() override;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  sqlite3_stmt* Handle() const { return stmt_; }
  void Bind(int index, std::string_view text) override;
  void Bind(int index, std::int64_t value) override;
  void Bind(int index, double value) override;
  void BindNull(int index) override;
  bool Step() override;
  void Reset() override;
  int ColumnCount() const override;
  bool IsNull(int col) const override;
  std::string_view TextView(int col) const override;
  std::int64_t Int(int col) const override;
  double Float(int col) const override;
  void AppendRows(PacketBuilder& out) override;
  PacketPtr ReadAll(const QueryLimits& bounds) override;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_;
};

class SqliteDb : public Database {
 public:
  // kReadOnly never writes the file; kImmutable also takes no lock and makes no -shm file,
  // for a WAL file nobody is writing.
  enum class Access { kReadWrite, kReadOnly, kImmutable };
  // Opens the file: read-write, creating it when missing, or for reading only. Raises Error
  // when it cannot.
  explicit SqliteDb(const std::string& path, Access access = Access::kReadWrite);
  ~SqliteDb() override;
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  sqlite3* Handle() const { return db_; }
  std::int64_t LastInsertRowId() const;
  int Changes() const;
  std::string Message() const;  // the connection's latest error text

  Backend Kind() const override { return Backend::kSqlite; }
  std::string Name() const override { return path_; }
  void Exec(std::string_view sql) override;
  Statement Prepare(std::string_view sql) override;
  Statement PrepareInsert(std::string_view table, const std::vector<std::string>& columns) override;
  bool TableExists(std::string_view name) override;
  // BEGIN IMMEDIATE to write: writers exclude each other; a plain BEGIN to read.
  void Begin(TxKind kind) override;
  void Commit() override;
  void Rollback() noexcept override;
  std::string_view RowLock() const override { return {}; }
  void LockForWriting(std::string_view) override {}
  PacketPtr RunClientQuery(std::string_view sql, const QueryLimits& limits) override;
  void UseClock(const ServerClock* clock) override;
  // PRAGMA user_version, and PRAGMA application_id for ours.
  int StoredSchemaVersion() override;
  bool HasForeignTables() override;
  void ExecSchema(std::string_view ddl) override { Exec(ddl); }
  void MarkSchema(int version) override;

 private:
  std::string path_;
  sqlite3* db_ = nullptr;
};

}  // namespace zid::coord
