#pragma once
// What every service of the embedded coordinator works with, and how it refuses.

#include <memory>
#include <string>
#include <vector>

#include "coordinator/server_clock.h"
#include "coordinator/sqlite_db.h"
#include "platform/errors.h"

namespace zid::coord {

struct Server {
  std::unique_ptr<SqliteDb> db;
  ServerClock clock;
  // The employee a network session acts for during a call; empty for calls in process.
  std::string actingEmployee;
};

// Opens the file, brings its schema up to date and registers our SQL functions.
std::unique_ptr<SqliteDb> OpenDatabase(const std::string& path, const ServerClock* clock);

// A service's refusal: the texts go back to the window, one line each.
class Refusal : public Error {
 public:
  explicit Refusal(std::string text) : Error(text), texts_{std::move(text)} {}
  explicit Refusal(std::vector<std::string> texts)
      : Error(texts.empty() ? std::string() : texts.front()), texts_(std::move(texts)) {}
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  std::vector<std::string> texts_;
};

// The value of parameter `name` of tbSysMsg (letter case ignored), empty when missing.
std::string SysParam(SqliteDb& db, std::string_view name);

}  // namespace zid::coord
