#pragma once
// What keeps a client statement (QueryData, OpenRecordset, a navigation condition, an
// execution policy) inside its bounds: it may only read and call functions of an allow-list,
// a deadline stops it, and its result may not grow past a number of rows and bytes. The
// bounds are settings of tbZidSetting; each backend enforces them its own way
// (sqlite_guard.h, pg_guard.h).

#include <cstdint>
#include <string>
#include <string_view>

namespace zid::coord {

class Database;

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
QueryLimits ReadQueryLimits(Database& db);

// Functions a client statement on SQLite may call: SQL's ordinary scalar, aggregate, window,
// text, number, date and JSON functions and our registered ones. Letter case is ignored.
bool IsAllowedFunction(std::string_view name);

// Refusals of a client statement, shared by the backends.
inline constexpr const char* kOnlyQueriesText = "只能执行查询语句，不能修改数据或表结构";
inline constexpr const char* kNulByteText = "查询语句中不能含有空字符";
std::string TooManyRowsText(const QueryLimits& bounds);
std::string TooManyBytesText(const QueryLimits& bounds);
std::string TimeLimitText(int seconds);

}  // namespace zid::coord
