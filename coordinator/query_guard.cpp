/*
 * Holds the allow-list of functions that client statements on SQLite may call, reads the query
 * limits from settings, and builds the refusal texts the backends share. IsAllowedFunction first
 * accepts whatever the dialect layer reports for SQLite, then lower-cases the name and
 * binary-searches the sorted list. ReadQueryLimits passes each setting through SettingNumber,
 * which keeps the struct's default for a bad value, and then forces the result into a workable
 * range. The message builders read only the limits they are given, so a message always quotes the
 * bound that was actually enforced.
 */
#include "coordinator/query_guard.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "coordinator/schema.h"
#include "coordinator/sql_dialect.h"
#include "platform/number_text.h"

namespace zid::coord {
namespace {

// Sorted, lower case. Execution policies are SQL written by administrators, so the list is
// generous; what reaches outside the data (fts3_tokenizer, load_extension, readfile,
// sqlite_* information, changes counters, blobs of any size) is not on it.
constexpr std::string_view kAllowedFunctions[] = {
    "->",
    "->>",
    "abs",
    "acos",
    "acosh",
    "asin",
    "asinh",
    "atan",
    "atan2",
    "atanh",
    "avg",
    "ceil",
    "ceiling",
    "char",
    "coalesce",
    "concat",
    "concat_ws",
    "cos",
    "cosh",
    "count",
    "cume_dist",
    "current_date",
    "current_time",
    "current_timestamp",
    "date",
    "datetime",
    "degrees",
    "dense_rank",
    "exp",
    "first_value",
    "floor",
    "format",
    "getdate",
    "glob",
    "group_concat",
    "hex",
    "ifnull",
    "iif",
    "instr",
    "json",
    "json_array",
    "json_array_length",
    "json_extract",
    "json_group_array",
    "json_group_object",
    "json_insert",
    "json_object",
    "json_patch",
    "json_quote",
    "json_remove",
    "json_replace",
    "json_set",
    "json_type",
    "json_valid",
    "julianday",
    "lag",
    "last_value",
    "lead",
    "len",
    "length",
    "like",
    "likelihood",
    "likely",
    "ln",
    "log",
    "log10",
    "log2",
    "lower",
    "ltrim",
    "max",
    "min",
    "mod",
    "nth_value",
    "ntile",
    "nullif",
    "octet_length",
    "percent_rank",
    "pi",
    "pow",
    "power",
    "printf",
    "quote",
    "radians",
    "random",
    "rank",
    "replace",
    "round",
    "row_number",
    "rtrim",
    "sign",
    "sin",
    "sinh",
    "soundex",
    "sqrt",
    "strftime",
    "string_agg",
    "substr",
    "substring",
    "sum",
    "tan",
    "tanh",
    "time",
    "timediff",
    "total",
    "trim",
    "trunc",
    "typeof",
    "unhex",
    "unicode",
    "unixepoch",
    "unlikely",
    "upper",
    "zid_left",
};
// IsAllowedFunction uses binary_search, which needs ascending order; an entry added out of place
// stops the build instead of quietly going unmatched ("->" and "->>" sort first because '-'
// precedes the letters).
static_assert(std::is_sorted(std::begin(kAllowedFunctions), std::end(kAllowedFunctions)));

// The cast through unsigned char keeps bytes above 127 from reaching tolower as negative values,
// which would be undefined.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A value that fails to parse or is not above zero keeps the fallback, so query_rows "0" keeps
// 1000000; "50" is returned as is and only raised to 100 later by ReadQueryLimits.
std::int64_t SettingNumber(Database& db, std::string_view key, std::int64_t fallback) {
  std::int64_t v = 0;
  return TryParseInt64(ReadSetting(db, key), v) && v > 0 ? v : fallback;
}

}  // namespace

QueryLimits ReadQueryLimits(Database& db) {
  // Within bounds a server can work with: a limit of one row or one byte would refuse the
  // windows' every query, one of years would hold a connection for good.
  QueryLimits l;
  // The clamp comes before the narrowing to int, so the cast cannot overflow; for example, 7200
  // becomes 3600 and 0 never arrives here because SettingNumber already replaced it.
  l.seconds = static_cast<int>(
      std::clamp<std::int64_t>(SettingNumber(db, kSettingQuerySeconds, l.seconds), 1, 3600));
  // Rows get only a floor and no ceiling: 20 becomes 100, while 5000000000 stays as it is.
  l.rows = std::max<std::int64_t>(SettingNumber(db, kSettingQueryRows, l.rows), 100);
  // For example, 1000 becomes 65536 and 2000000000 becomes 1000000000.
  l.bytes =
      std::clamp<std::int64_t>(SettingNumber(db, kSettingQueryBytes, l.bytes), 65536, 1000000000);
  return l;
}

bool IsAllowedFunction(std::string_view name) {
  // Registered dialect names are accepted before the lower-casing, so they bypass the list
  // entirely; for the rest, "ABS" is lowered to "abs" and found.
  if (IsDialectFunction(name, SqlEngine::kSqlite)) return true;
  const std::string key = Lower(name);
  return std::binary_search(std::begin(kAllowedFunctions), std::end(kAllowedFunctions),
                            std::string_view(key));
}

std::string TooManyRowsText(const QueryLimits& bounds) {
  return "查询结果超过 " + std::to_string(bounds.rows) + " 行，请缩小查询范围";
}

std::string TooManyBytesText(const QueryLimits& bounds) {
  // Integer division truncates: the default 64 MiB prints "64 MB", 1572864 prints "1 MB", and the
  // floor value of 65536 gives mb 0, so it prints "65536 字节".
  const std::int64_t mb = bounds.bytes / (1024 * 1024);
  return "查询结果超过 " +
         (mb > 0 ? std::to_string(mb) + " MB" : std::to_string(bounds.bytes) + " 字节") +
         "，请缩小查询范围";
}

std::string TimeLimitText(int seconds) {
  return "查询超过 " + std::to_string(seconds) + " 秒仍未完成，已中止，请缩小查询范围";
}

}  // namespace zid::coord
