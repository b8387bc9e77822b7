#pragma once
// What every service of the embedded coordinator works with, and how it refuses.

#include <memory>
#include <string>
#include <vector>

#include "coordinator/database.h"
#include "coordinator/server_clock.h"
#include "platform/errors.h"

namespace zid::coord {

struct Server {
  std::unique_ptr<Database> db;
  ServerClock clock;
  // The employee a network session acts for during a call; empty for calls in process.
  std::string actingEmployee;
};

// Opens the file or the PostgreSQL database `target` names (creating a missing file),
// brings its schema up to date and lets its SQL functions answer `clock`. On PostgreSQL the
// client statements run on connections of the role `reader`, which gets its grants here.
std::unique_ptr<Database> OpenDatabase(const std::string& target, const ServerClock* clock,
                                       const std::string& reader = "zid_reader");
// The same on an empty database: a file is replaced, a PostgreSQL database loses our schema
// with everything in it.
std::unique_ptr<Database> OpenEmptyDatabase(const std::string& target, const ServerClock* clock);
// A connection for the client statements beside the services' own (read-only on a file, the
// reader role's on PostgreSQL).
std::unique_ptr<Database> OpenQueryConnection(const std::string& target, const ServerClock* clock,
                                              const std::string& reader = "zid_reader");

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
std::string SysParam(Database& db, std::string_view name);

}  // namespace zid::coord
