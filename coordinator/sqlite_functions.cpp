// Functions the windows' SQL Server statements call, registered on every SQLite connection.

#include <string_view>

#include "coordinator/server_clock.h"
#include "coordinator/sqlite_db.h"

namespace zid::coord {
namespace {

std::string_view ArgText(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p ? std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string_view();
}

// Byte length of the first `n` UTF-8 characters of `s`.
size_t Utf8Prefix(std::string_view s, std::int64_t n) {
  size_t i = 0;
  for (std::int64_t k = 0; k < n && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

// left(text, n): the first n characters.
void Left(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  const std::int64_t n = sqlite3_value_int64(argv[1]);
  if (n < 0) return sqlite3_result_error(ctx, "left: 长度不能为负数", -1);
  const std::string_view s = ArgText(argv[0]);
  sqlite3_result_text(ctx, s.data(), static_cast<int>(Utf8Prefix(s, n)), SQLITE_TRANSIENT);
}

// len(text): characters, trailing blanks not counted, as SQL Server counts.
void Len(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  std::string_view s = ArgText(argv[0]);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  std::int64_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  sqlite3_result_int64(ctx, n);
}

void GetDate(sqlite3_context* ctx, int, sqlite3_value**) {
  const auto* clock = static_cast<const ServerClock*>(sqlite3_user_data(ctx));
  const std::string now = clock ? clock->IsoDateTime() : ServerClock().IsoDateTime();
  sqlite3_result_text(ctx, now.data(), static_cast<int>(now.size()), SQLITE_TRANSIENT);
}

}  // namespace

void RegisterSqlFunctions(sqlite3* db, const ServerClock* clock) {
  constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  sqlite3_create_function_v2(db, "zid_left", 2, kPure, nullptr, Left, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "len", 1, kPure, nullptr, Len, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "getdate", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS,
                             const_cast<ServerClock*>(clock), GetDate, nullptr, nullptr, nullptr);
}

}  // namespace zid::coord
