// Functions the windows' SQL Server statements call, registered on every SQLite connection.
// Their meaning is SQL Server's (sql_server_functions.h); the dialect rewriter calls them.

#include <string>
#include <string_view>

#include "coordinator/sql_server_functions.h"

#include "coordinator/server_clock.h"
#include "coordinator/sqlite_db.h"
#include "platform/number_text.h"
#include "platform/text_width.h"

namespace zid::coord {
namespace {

// A NULL value gives an empty view. The bytes are asked for after the text, once the value has its
// text form.
std::string_view ArgText(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p ? std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string_view();
}

// Byte length of the first `n` UTF-8 characters of `s`.
size_t Utf8Prefix(std::string_view s, std::int64_t n) {
  // For "中文a" and n=2: the first step moves i to 1 and skips two continuation bytes to 3, and the
  // second moves it to 6, so 6 bytes come back. If n exceeds the character count, the whole length
  // comes back.
  size_t i = 0;
  for (std::int64_t k = 0; k < n && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

// left(text, n): the first n characters.
void Left(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // A NULL in either argument gives NULL, as in SQL Server.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  const std::int64_t n = sqlite3_value_int64(argv[1]);
  if (n < 0) return sqlite3_result_error(ctx, "left: 长度不能为负数", -1);
  const std::string_view s = ArgText(argv[0]);
  // n=0 gives empty text, not NULL, and n past the end gives the whole string.
  sqlite3_result_text(ctx, s.data(), static_cast<int>(Utf8Prefix(s, n)), SQLITE_TRANSIENT);
}

// len(text): characters, trailing blanks not counted, as SQL Server counts.
void Len(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  // "中 " (a character and a space) trims to "中" and counts 1, because only bytes that are not
  // 10xxxxxx continuation bytes start a character.
  std::string_view s = ArgText(argv[0]);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  std::int64_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  sqlite3_result_int64(ctx, n);
}

// Most functions below answer NULL when any argument is NULL, as SQL Server does.
bool AnyNull(int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
  return false;
}

// SQLITE_TRANSIENT makes SQLite copy `s`, which dies when the caller returns.
void ResultText(sqlite3_context* ctx, const std::string& s) {
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// A date argument: a date and time, a date, or "YYYYMMDD" (and SQL Server's other forms).
std::optional<sqlserver::DateTime> DateArg(sqlite3_context* ctx, sqlite3_value* v) {
  const std::string_view text = ArgText(v);
  auto d = sqlserver::ParseDateTime(text);
  // The error is already set on ctx when this returns nothing, so each caller must return at once
  // without setting another result. The quoted text is first cut by CutToGbkWidth(text, 40).
  if (!d) {
    const std::string message = "无法把“" + std::string(CutToGbkWidth(text, 40)) + "”转换为日期";
    sqlite3_result_error(ctx, message.c_str(), -1);
  }
  return d;
}

// right(text, n): the last n characters.
void Right(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const std::int64_t n = sqlite3_value_int64(argv[1]);
  if (n < 0) return sqlite3_result_error(ctx, "right: 长度不能为负数", -1);
  ResultText(ctx, sqlserver::Right(ArgText(argv[0]), n));
}

void Replace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  ResultText(ctx, sqlserver::Replace(ArgText(argv[0]), ArgText(argv[1]), ArgText(argv[2])));
}

void CharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  // With two arguments the search starts at position 1.
  const std::int64_t start = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
  sqlite3_result_int64(ctx, sqlserver::CharIndex(ArgText(argv[0]), ArgText(argv[1]), start));
}

// replicate(text, n); null for a negative n, as SQL Server gives.
void Replicate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const std::int64_t n = sqlite3_value_int64(argv[1]);
  const std::string_view s = ArgText(argv[0]);
  if (n < 0) return sqlite3_result_null(ctx);
  // The product is taken in double, so a huge n cannot overflow. For example, n=10000 with a
  // 4-byte text is 40000 bytes, above 32000, so the result is refused as too big.
  if (static_cast<double>(n) * static_cast<double>(s.size()) > 8000.0 * 4)
    return sqlite3_result_error_toobig(ctx);
  std::string out;
  for (std::int64_t i = 0; i < n; ++i) out += s;
  ResultText(ctx, out);
}

void Str(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const std::int64_t length = argc > 1 ? sqlite3_value_int64(argv[1]) : 10;
  const std::int64_t decimals = argc > 2 ? sqlite3_value_int64(argv[2]) : 0;
  // Length defaults to 10 and decimals to 0; a length outside 1..8000 gives NULL.
  if (length < 1 || length > 8000) return sqlite3_result_null(ctx);
  ResultText(ctx, sqlserver::Str(sqlite3_value_double(argv[0]), length, decimals));
}

// A value as SQL Server writes it as text: whole floats without ".0".
void Text(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // Floats go through FloatToText; every other non-NULL value goes out as SQLite's own text form
  // of it.
  if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT)
    return ResultText(ctx, FloatToText(sqlite3_value_double(argv[0])));
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const std::string s(ArgText(argv[0]));
  ResultText(ctx, s);
}

void DatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const auto d = DateArg(ctx, argv[1]);
  // DateArg has already reported the bad date, so nothing more is set here.
  if (!d) return;
  const auto v = sqlserver::DatePart(ArgText(argv[0]), *d);
  if (!v) return sqlite3_result_error(ctx, "datepart: 不支持的日期部分", -1);
  sqlite3_result_int64(ctx, *v);
}

void DateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const auto a = DateArg(ctx, argv[1]);
  if (!a) return;
  const auto b = DateArg(ctx, argv[2]);
  if (!b) return;
  const auto v = sqlserver::DateDiff(ArgText(argv[0]), *a, *b);
  if (!v) return sqlite3_result_error(ctx, "datediff: 不支持的日期部分", -1);
  sqlite3_result_int64(ctx, *v);
}

void DateAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const auto d = DateArg(ctx, argv[2]);
  if (!d) return;
  // The shifted date is returned as text in FormatDateTime's form. A NULL from the helper becomes
  // an error.
  const auto v = sqlserver::DateAdd(ArgText(argv[0]), sqlite3_value_int64(argv[1]), *d);
  if (!v) return sqlite3_result_error(ctx, "dateadd: 日期超出范围或日期部分不支持", -1);
  ResultText(ctx, sqlserver::FormatDateTime(*v));
}

void ToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  if (const auto d = DateArg(ctx, argv[0])) ResultText(ctx, sqlserver::FormatDate(*d));
}

void ToDateTime(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  if (const auto d = DateArg(ctx, argv[0])) ResultText(ctx, sqlserver::FormatDateTime(*d));
}

void DateStyle(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  if (const auto d = DateArg(ctx, argv[0]))
    ResultText(ctx, sqlserver::FormatDateStyle(*d, sqlite3_value_int(argv[1])));
}

void ToNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const int type = sqlite3_value_type(argv[0]);
  // Numbers pass through unchanged; only text is parsed.
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_result_value(ctx, argv[0]);
  const std::string_view text = ArgText(argv[0]);
  const auto n = sqlserver::ToNumber(text);
  if (!n) {
    const std::string message = "无法把“" + std::string(CutToGbkWidth(text, 40)) + "”转换为数字";
    return sqlite3_result_error(ctx, message.c_str(), -1);
  }
  // A whole result stays an integer, so "12" gives 12 rather than 12.0.
  if (n->whole) return sqlite3_result_int64(ctx, n->integer);
  sqlite3_result_double(ctx, n->real);
}

// X REGEXP Y calls regexp(Y, X): the rewriter turns SQL Server's LIKE into it.
void Like(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  // SQLite calls regexp(Y, X) for X REGEXP Y, so argv[0] is the pattern and argv[1] the text, and
  // the two are swapped for LikeMatch.
  sqlite3_result_int(ctx, sqlserver::LikeMatch(ArgText(argv[1]), ArgText(argv[0])) ? 1 : 0);
}

void GetDate(sqlite3_context* ctx, int, sqlite3_value**) {
  const auto* clock = static_cast<const ServerClock*>(sqlite3_user_data(ctx));
  // With no clock registered, a default ServerClock is built for each call.
  const std::string now = clock ? clock->IsoDateTime() : ServerClock().IsoDateTime();
  sqlite3_result_text(ctx, now.data(), static_cast<int>(now.size()), SQLITE_TRANSIENT);
}

}  // namespace

void RegisterSqlFunctions(sqlite3* db, const ServerClock* clock) {
  // DETERMINISTIC lets SQLite fold repeated calls with the same arguments; INNOCUOUS keeps these
  // functions usable while the schema is untrusted.
  constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  sqlite3_create_function_v2(db, "zid_left", 2, kPure, nullptr, Left, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "len", 1, kPure, nullptr, Len, nullptr, nullptr, nullptr);
  struct Fn {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
  };
  constexpr Fn kFunctions[] = {
      {"zid_right", 2, Right},
      {"zid_replace", 3, Replace},
      {"zid_charindex", 2, CharIndex},
      {"zid_charindex", 3, CharIndex},
      {"zid_replicate", 2, Replicate},
      {"zid_str", 1, Str},
      {"zid_str", 2, Str},
      {"zid_str", 3, Str},
      {"zid_text", 1, Text},
      {"zid_datepart", 2, DatePart},
      {"zid_datediff", 3, DateDiff},
      {"zid_dateadd", 3, DateAdd},
      {"zid_todate", 1, ToDate},
      {"zid_todatetime", 1, ToDateTime},
      {"zid_tonumber", 1, ToNumber},
      {"zid_datestyle", 2, DateStyle},
      {"regexp", 2, Like},
  };
  // A name listed twice with different argument counts is two registrations, and SQLite picks one
  // by the number of arguments in the call.
  for (const Fn& f : kFunctions)
    sqlite3_create_function_v2(db, f.name, f.args, kPure, nullptr, f.fn, nullptr, nullptr, nullptr);
  // getdate is not flagged deterministic, because its answer changes between calls and must not be
  // folded.
  sqlite3_create_function_v2(db, "getdate", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS,
                             const_cast<ServerClock*>(clock), GetDate, nullptr, nullptr, nullptr);
}

}  // namespace zid::coord
