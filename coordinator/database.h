#pragma once
// The storage behind the coordinator's services: one connection to a database, its prepared
// statements and transactions. Two implementations: an SQLite file (sqlite_db.h) and a
// PostgreSQL database (pg_db.h). The services write their statements once, in the SQL both
// accept (`coalesce`, `?` or `?N` parameters, `insert ... on conflict`, `limit`); what
// differs between the engines (schema types, bulk inserts, locks, the client statements'
// guard) is a method here. Every failure raises zid::Error with a message for the user, so
// services can turn it into a refusal and the transaction guard rolls back on the way out.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data_packet.h"
#include "platform/errors.h"

namespace zid::coord {

class ServerClock;
struct QueryLimits;

enum class Backend { kSqlite, kPostgres };

// What a database is named by: "postgresql://..." (or "postgres://...") is a PostgreSQL
// connection URI, anything else a file.
bool IsPostgresUrl(std::string_view fileOrUrl);

// A statement of one backend. Use it through Statement.
class StatementImpl {
 public:
  virtual ~StatementImpl() = default;
  virtual void Bind(int index, std::string_view text) = 0;
  virtual void Bind(int index, std::int64_t value) = 0;
  virtual void Bind(int index, double value) = 0;
  virtual void BindNull(int index) = 0;
  virtual bool Step() = 0;
  virtual void Reset() = 0;
  // Ends a bulk insert (Database::PrepareInsert); nothing for other statements.
  virtual void Finish() {}
  virtual int ColumnCount() const = 0;
  virtual bool IsNull(int col) const = 0;
  virtual std::string_view TextView(int col) const = 0;
  virtual std::int64_t Int(int col) const = 0;
  virtual double Float(int col) const = 0;
  // Every row left into `out` (column i fills field i); then the statement is reset.
  virtual void AppendRows(PacketBuilder& out) = 0;
  // Every row, with field types from the columns' declared types and the values; a result
  // past `bounds` raises Error before it takes the memory.
  virtual PacketPtr ReadAll(const QueryLimits& bounds) = 0;
};

// A prepared statement: bind, step through the rows, reset, run again.
class Statement {
 public:
  Statement() = default;
  explicit Statement(std::unique_ptr<StatementImpl> impl) : impl_(std::move(impl)) {}
  Statement(Statement&&) noexcept = default;
  Statement& operator=(Statement&&) noexcept = default;

  explicit operator bool() const { return impl_ != nullptr; }

  // Parameters count from 1. Texts are copied, so temporaries may be bound.
  Statement& Bind(int index, std::string_view text) {
    impl_->Bind(index, text);
    return *this;
  }
  Statement& Bind(int index, std::int64_t value) {
    impl_->Bind(index, value);
    return *this;
  }
  Statement& Bind(int index, int value) { return Bind(index, std::int64_t{value}); }
  Statement& Bind(int index, double value) {
    impl_->Bind(index, value);
    return *this;
  }
  Statement& BindNull(int index) {
    impl_->BindNull(index);
    return *this;
  }
  // Binds the values to parameters 1, 2, ... in order.
  template <class... Ts>
  Statement& BindAll(const Ts&... values) {
    int i = 0;
    (Bind(++i, values), ...);
    return *this;
  }

  // True while a row is available; false when done. Raises Error on failure.
  bool Step() { return impl_->Step(); }
  // Step() to the end, for statements that return no rows; then Reset().
  void Run() {
    while (Step()) {
    }
    Reset();
  }
  // Makes the statement ready to run again; bindings are kept.
  void Reset() { impl_->Reset(); }
  void Finish() { impl_->Finish(); }

  int ColumnCount() const { return impl_->ColumnCount(); }
  bool IsNull(int col) const { return impl_->IsNull(col); }
  std::string Text(int col) const { return std::string(impl_->TextView(col)); }
  std::string_view TextView(int col) const { return impl_->TextView(col); }
  std::int64_t Int(int col) const { return impl_->Int(col); }
  double Float(int col) const { return impl_->Float(col); }
  StatementImpl& Impl() { return *impl_; }

 private:
  std::unique_ptr<StatementImpl> impl_;
};

class Database {
 public:
  enum class TxKind { kWrite, kRead };

  virtual ~Database() = default;
  virtual Backend Kind() const = 0;
  // The file or the URL (without a password), for messages.
  virtual std::string Name() const = 0;

  // Runs one or more statements that return no rows.
  virtual void Exec(std::string_view sql) = 0;
  virtual Statement Prepare(std::string_view sql) = 0;
  // A statement whose every Run() adds one row of `columns` to `table` (COPY on PostgreSQL),
  // ended by Finish(); one that is not finished adds nothing. Only the statement's own Bind
  // and Run may be used on the connection until it ends.
  virtual Statement PrepareInsert(std::string_view table,
                                  const std::vector<std::string>& columns) = 0;
  virtual bool TableExists(std::string_view name) = 0;

  // Transactions; use the Transaction guard. A write transaction waits a bounded time for
  // other writers; a read transaction sees one moment.
  virtual void Begin(TxKind kind) = 0;
  virtual void Commit() = 0;
  virtual void Rollback() noexcept = 0;
  // Appended to a select inside a write transaction: the rows read stay as read until it
  // ends (" for update" on PostgreSQL; SQLite's write transactions exclude each other).
  virtual std::string_view RowLock() const = 0;
  // Within a write transaction: waits until no other transaction holds the lock `name`, and
  // holds it until this one ends.
  virtual void LockForWriting(std::string_view name) = 0;

  // A client statement (QueryData, OpenRecordset, a navigation condition, an execution
  // policy) in the windows' dialect: rewritten, checked, run only to read, within `limits`.
  virtual PacketPtr RunClientQuery(std::string_view sql, const QueryLimits& limits) = 0;
  // getdate() in client statements answers this clock (null: the real one).
  virtual void UseClock(const ServerClock* clock) = 0;

  // Schema. The version stored with the database (0: none); whether it holds tables that
  // are not ours; runs DDL written with SQLite's type names (VARCHAR(n) COLLATE NOCASE,
  // TEXT COLLATE NOCASE, INTEGER, REAL, INTEGER primary key), which a backend maps to its
  // own; records the version and that the database is ours.
  virtual int StoredSchemaVersion() = 0;
  virtual bool HasForeignTables() = 0;
  virtual void ExecSchema(std::string_view ddl) = 0;
  virtual void MarkSchema(int version) = 0;
};

// Begins on construction; rolls back on destruction unless committed.
class Transaction {
 public:
  using Kind = Database::TxKind;
  static constexpr Kind kWrite = Kind::kWrite;
  static constexpr Kind kRead = Kind::kRead;

  explicit Transaction(Database& db, Kind kind = Kind::kWrite) : db_(db) { db_.Begin(kind); }
  ~Transaction() {
    if (open_) db_.Rollback();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    db_.Commit();
    open_ = false;
  }

 private:
  Database& db_;
  bool open_ = true;
};

// The message for a database kept busy by another writer past the wait.
inline constexpr const char* kBusyText = "数据库正被其他操作占用，等待后仍未空闲，请稍后再试";

}  // namespace zid::coord
