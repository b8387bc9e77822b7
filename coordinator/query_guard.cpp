#include "coordinator/query_guard.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "coordinator/schema.h"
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
static_assert(std::is_sorted(std::begin(kAllowedFunctions), std::end(kAllowedFunctions)));

// Tables of the storage itself rather than of the data.
// The password hashes are the server's alone: a client may not read them either.
constexpr std::string_view kStorageTables[] = {"dbstat", "sqlite_dbpage", "sqlite_stmt",
                                               "tbzidpassword"};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::int64_t SettingNumber(SqliteDb& db, std::string_view key, std::int64_t fallback) {
  std::int64_t v = 0;
  return TryParseInt64(ReadSetting(db, key), v) && v > 0 ? v : fallback;
}

}  // namespace

QueryLimits ReadQueryLimits(SqliteDb& db) {
  // Within bounds a server can work with: a limit of one row or one byte would refuse the
  // windows' every query, one of years would hold a connection for good.
  QueryLimits l;
  l.seconds = static_cast<int>(
      std::clamp<std::int64_t>(SettingNumber(db, kSettingQuerySeconds, l.seconds), 1, 3600));
  l.rows = std::max<std::int64_t>(SettingNumber(db, kSettingQueryRows, l.rows), 100);
  l.bytes =
      std::clamp<std::int64_t>(SettingNumber(db, kSettingQueryBytes, l.bytes), 65536, 1000000000);
  return l;
}

bool IsAllowedFunction(std::string_view name) {
  const std::string key = Lower(name);
  return std::binary_search(std::begin(kAllowedFunctions), std::end(kAllowedFunctions),
                            std::string_view(key));
}

ReadOnlyAuthorizer::ReadOnlyAuthorizer(sqlite3* db) : db_(db) {
  sqlite3_set_authorizer(db_, Check, this);
}

ReadOnlyAuthorizer::~ReadOnlyAuthorizer() {
  sqlite3_set_authorizer(db_, nullptr, nullptr);
}

int ReadOnlyAuthorizer::Check(void* self, int action, const char* a1, const char* a2, const char*,
                              const char*) {
  auto* me = static_cast<ReadOnlyAuthorizer*>(self);
  auto refuse = [&](std::string text) {
    if (me->refusal_.empty()) me->refusal_ = std::move(text);
    return SQLITE_DENY;
  };
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    case SQLITE_READ: {
      const std::string table = Lower(a1 ? a1 : "");
      if (std::find(std::begin(kStorageTables), std::end(kStorageTables), table) !=
          std::end(kStorageTables))
        return refuse("查询不能读取 " + table);
      return SQLITE_OK;
    }
    case SQLITE_FUNCTION:
      if (a2 && IsAllowedFunction(a2)) return SQLITE_OK;
      return refuse(std::string("查询中不能使用函数 ") + (a2 ? a2 : ""));
    default: return refuse("只能执行查询语句，不能修改数据或表结构");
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
  sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, oldLength_);
}

int QueryDeadline::Progress(void* self) {
  auto* me = static_cast<QueryDeadline*>(self);
  if (std::chrono::steady_clock::now() < me->deadline_) return 0;
  me->expired_ = true;
  return 1;
}

std::string QueryDeadline::Message() const {
  return "查询超过 " + std::to_string(seconds_) + " 秒仍未完成，已中止，请缩小查询范围";
}

}  // namespace zid::coord
