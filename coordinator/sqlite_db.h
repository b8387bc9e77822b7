#pragma once
// A thin owner of one SQLite connection, its prepared statements and its transactions.
// Every failure raises zid::Error with SQLite's own message, so services can turn it into
// a refusal text and the transaction guard rolls back on the way out.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace zid::coord {

class Statement;

class SqliteDb {
 public:
  // Opens (creating when missing) the file read-write. Raises Error when it cannot.
  explicit SqliteDb(const std::string& path);
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  sqlite3* Handle() const { return db_; }
  // Runs one or more statements that return no rows.
  void Exec(std::string_view sql);
  Statement Prepare(std::string_view sql);
  bool TableExists(std::string_view name);
  std::int64_t LastInsertRowId() const;
  int Changes() const;
  std::string Message() const;  // the connection's latest error text

 private:
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  ~Statement();
  Statement(Statement&& o) noexcept;
  Statement& operator=(Statement&& o) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* Handle() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

  // Parameters count from 1. Texts are copied, so temporaries may be bound.
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, int value) { return Bind(index, std::int64_t{value}); }
  Statement& Bind(int index, double value);
  Statement& BindNull(int index);
  // Binds the values to parameters 1, 2, ... in order.
  template <class... Ts>
  Statement& BindAll(const Ts&... values) {
    int i = 0;
    (Bind(++i, values), ...);
    return *this;
  }

  // True while a row is available; false when done. Raises Error on failure.
  bool Step();
  // Step() to the end, for statements that return no rows.
  void Run();
  // Makes the statement ready to run again; bindings are kept.
  void Reset();

  int ColumnCount() const;
  bool IsNull(int col) const;
  std::string Text(int col) const;
  std::string_view TextView(int col) const;
  std::int64_t Int(int col) const;
  double Float(int col) const;

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

// Begins on construction (BEGIN IMMEDIATE to write; a plain BEGIN for a consistent read of
// several statements); rolls back on destruction unless committed.
class Transaction {
 public:
  enum Kind { kWrite, kRead };
  explicit Transaction(SqliteDb& db, Kind kind = kWrite);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  SqliteDb& db_;
  bool open_ = true;
};

}  // namespace zid::coord
