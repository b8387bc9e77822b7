/*
 * Two scoped guards wrap a client statement on one connection. ReadOnlyAuthorizer installs an
 * authorizer for the duration of sqlite3_prepare_v2; it lets through plain reads and allowed
 * functions and keeps the first refusal's text. QueryDeadline then installs a progress handler and
 * lowers SQLITE_LIMIT_LENGTH while the statement runs. Each guard undoes its hook in its
 * destructor, so its lifetime must cover exactly the call it guards.
 */
#include "coordinator/sqlite_guard.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace zid::coord {
namespace {

// Tables of the storage itself rather than of the data, and the password hashes, which are
// the server's alone.
constexpr std::string_view kStorageTables[] = {"dbstat", "sqlite_dbpage", "sqlite_stmt",
                                               "tbzidpassword"};

// SQLite table names match without regard to case, so the name is lowered before it is compared
// with the list.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

ReadOnlyAuthorizer::ReadOnlyAuthorizer(sqlite3* db) : db_(db) {
  // `this` is the callback's context, so the object must not move while installed; copying is
  // deleted.
  sqlite3_set_authorizer(db_, Check, this);
}

ReadOnlyAuthorizer::~ReadOnlyAuthorizer() {
  // Removes the hook so later statements on the connection are prepared unchecked.
  sqlite3_set_authorizer(db_, nullptr, nullptr);
}

int ReadOnlyAuthorizer::Check(void* self, int action, const char* a1, const char* a2, const char*,
                              const char*) {
  auto* me = static_cast<ReadOnlyAuthorizer*>(self);
  // Only the first refusal's text is kept. SQLITE_DENY makes prepare fail, with SQLITE_AUTH.
  auto refuse = [&](std::string text) {
    if (me->refusal_.empty()) me->refusal_ = std::move(text);
    return SQLITE_DENY;
  };
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    case SQLITE_READ: {
      // For SQLITE_READ the first argument is the table name.
      const std::string table = Lower(a1 ? a1 : "");
      if (std::find(std::begin(kStorageTables), std::end(kStorageTables), table) !=
          std::end(kStorageTables))
        return refuse("查询不能读取 " + table);
      return SQLITE_OK;
    }
    case SQLITE_FUNCTION:
      // For SQLITE_FUNCTION the second argument is the function name; a missing name is refused.
      if (a2 && IsAllowedFunction(a2)) return SQLITE_OK;
      return refuse(std::string("查询中不能使用函数 ") + (a2 ? a2 : ""));
    default: return refuse(kOnlyQueriesText);
  }
}

QueryDeadline::QueryDeadline(sqlite3* db, const QueryLimits& limits)
    : db_(db),
      seconds_(limits.seconds),
      oldLength_(sqlite3_limit(db, SQLITE_LIMIT_LENGTH,
                               static_cast<int>(std::min<std::int64_t>(limits.bytes, 1000000000)))),
      deadline_(std::chrono::steady_clock::now() + std::chrono::seconds(limits.seconds)) {
  // Every thousand virtual machine steps: a fraction of a millisecond.
  sqlite3_progress_handler(db_, 1000, Progress, this);
}

QueryDeadline::~QueryDeadline() {
  sqlite3_progress_handler(db_, 0, nullptr, nullptr);
  // Restores the length limit the constructor replaced.
  sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, oldLength_);
}

int QueryDeadline::Progress(void* self) {
  auto* me = static_cast<QueryDeadline*>(self);
  // A nonzero answer makes SQLite interrupt the statement. `expired_` lets the caller tell that
  // interrupt from any other failure.
  if (std::chrono::steady_clock::now() < me->deadline_) return 0;
  me->expired_ = true;
  return 1;
}

std::string QueryDeadline::Message() const {
  return TimeLimitText(seconds_);
}

}  // namespace zid::coord
