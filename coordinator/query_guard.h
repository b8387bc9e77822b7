#pragma once
// What keeps a client statement (QueryData, OpenRecordset, a navigation condition, an
// execution policy) inside its bounds: while it is prepared only reading and an allow-list
// of functions compile; while it runs a deadline interrupts it and no value may grow past
// the result's byte bound. The bounds are settings of tbZidSetting.

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace zid::coord {

class SqliteDb;

// Settings keys (tbZidSetting) and their defaults.
inline constexpr std::string_view kSettingQuerySeconds = "query_seconds";
inline constexpr std::string_view kSettingQueryRows = "query_rows";
inline constexpr std::string_view kSettingQueryBytes = "query_bytes";

struct QueryLimits {
  int seconds = 30;                             // a statement is interrupted after this long
  std::int64_t rows = 1000000;                  // a result may have at most this many rows
  std::int64_t bytes = std::int64_t{64} << 20;  // and take at most this much memory
};

// The limits set in tbZidSetting; a missing or unreadable value keeps its default. Seconds
// lie in 1..3600, rows are at least 100, bytes 64 KB to 1,000,000,000.
QueryLimits ReadQueryLimits(SqliteDb& db);

// Functions a client statement may call: SQL's ordinary scalar, aggregate, window, text,
// number, date and JSON functions and our registered ones. Letter case is ignored.
bool IsAllowedFunction(std::string_view name);

// Installed while a client statement is prepared. Refuses everything but reading, reads of
// the storage's own tables (dbstat ...) and functions outside the allow-list; Refusal()
// then says what was refused.
class ReadOnlyAuthorizer {
 public:
  explicit ReadOnlyAuthorizer(sqlite3* db);
  ~ReadOnlyAuthorizer();
  ReadOnlyAuthorizer(const ReadOnlyAuthorizer&) = delete;
  ReadOnlyAuthorizer& operator=(const ReadOnlyAuthorizer&) = delete;

  // Empty when nothing was refused.
  const std::string& Refusal() const { return refusal_; }

 private:
  static int Check(void* self, int action, const char* a1, const char* a2, const char*,
                   const char*);
  sqlite3* db_;
  std::string refusal_;
};

// Installed while a client statement runs: interrupts it once `seconds` have passed, and
// keeps any single value within `maxBytes`. Both are undone on destruction.
class QueryDeadline {
 public:
  QueryDeadline(sqlite3* db, const QueryLimits& limits);
  ~QueryDeadline();
  QueryDeadline(const QueryDeadline&) = delete;
  QueryDeadline& operator=(const QueryDeadline&) = delete;

  bool Expired() const { return expired_; }
  // The message for a statement stopped by the deadline.
  std::string Message() const;

 private:
  static int Progress(void* self);
  sqlite3* db_;
  int seconds_;
  int oldLength_;
  std::chrono::steady_clock::time_point deadline_;
  bool expired_ = false;
};

}  // namespace zid::coord
