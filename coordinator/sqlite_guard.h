#pragma once
// SQLite's side of the client statements' guard: an authorizer while a statement is
// prepared, a deadline and a value-size bound while it runs.

#include <sqlite3.h>

#include <chrono>
#include <string>

#include "coordinator/query_guard.h"

namespace zid::coord {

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
