#include "coordinator/pg_db.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <utility>

#include "coordinator/pg_values.h"

namespace zid::coord {
namespace {

// Session settings every connection starts with. The checks on client statements read SQL
// the way standard_conforming_strings reads it; doubles come back exactly. The reader finds
// nothing outside our schema but the server's own catalog, whose every relation is pg_*.
constexpr const char* kSessionSettings =
    "set client_encoding to 'UTF8'; "
    "set standard_conforming_strings to on; set extra_float_digits to 1; "
    "set statement_timeout to 0; set lock_timeout to 5000; "
    "set default_transaction_isolation to 'read committed'; "
    "set client_min_messages to warning";
constexpr const char* kOwnerPath = "set search_path to zid, public";
constexpr const char* kReaderPath = "set search_path to zid";

// Connects with the parameters of `url`, as `asUser` (without the URL's password) if given.
PGconn* Connect(const std::string& url, const std::string* asUser) {
  if (!asUser) return PQconnectdb(url.c_str());
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(url.c_str(), &error);
  if (!options) {
    std::string why = error ? error : "";
    PQfreemem(error);
    throw Error("数据库地址无法解读：" + why);
  }
  std::vector<const char*> keys, values;
  for (const PQconninfoOption* o = options; o->keyword; ++o) {
    const std::string_view key = o->keyword;
    if (!o->val || key == "user" || key == "password") continue;
    keys.push_back(o->keyword);
    values.push_back(o->val);
  }
  keys.push_back("user");
  values.push_back(asUser->c_str());
  keys.push_back(nullptr);
  values.push_back(nullptr);
  PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 0);
  PQconninfoFree(options);
  return conn;
}

void IgnoreNotice(void*, const char*) {}

// `?` and `?N` parameters to PostgreSQL's `$N`, outside literals, quoted names and comments.
std::string DollarParams(std::string_view sql, int& count) {
  std::string out;
  out.reserve(sql.size() + 16);
  int next = 0;
  count = 0;
  for (size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (c == '\'' || c == '"') {
      const size_t end = sql.find(c, i + 1);
      const size_t stop = end == std::string_view::npos ? sql.size() : end + 1;
      out.append(sql.substr(i, stop - i));
      i = stop - 1;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      const size_t end = sql.find('\n', i);
      const size_t stop = end == std::string_view::npos ? sql.size() : end;
      out.append(sql.substr(i, stop - i));
      i = stop - 1;
    } else if (c == '?') {
      size_t j = i + 1;
      while (j < sql.size() && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
      int n = ++next;
      if (j > i + 1) std::from_chars(sql.data() + i + 1, sql.data() + j, n);
      count = std::max(count, n);
      out += '$' + std::to_string(n);
      i = j - 1;
    } else {
      out += c;
    }
  }
  return out;
}

// The byte offset of character `chars` (counted from 1) of UTF-8 text `s`.
size_t ByteOfChar(std::string_view s, long chars) {
  size_t i = 0;
  for (long k = 1; k < chars && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

// The name a message points at, as the statement writes it ("t.f_x", "tbSysMsg").
std::string NameAt(std::string_view sql, const char* position) {
  if (!position) return {};
  size_t i = ByteOfChar(sql, std::strtol(position, nullptr, 10));
  if (i < sql.size() && sql[i] == '"') {
    const size_t end = sql.find('"', i + 1);
    return std::string(sql.substr(i + 1, end == std::string_view::npos ? 0 : end - i - 1));
  }
  size_t j = i;
  while (j < sql.size() &&
         (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_' || sql[j] == '.' ||
          sql[j] == '$' || static_cast<unsigned char>(sql[j]) >= 0x80))
    ++j;
  return std::string(sql.substr(i, j - i));
}

// The first "quoted" name of a message.
std::string QuotedInMessage(std::string_view message) {
  const size_t a = message.find('"');
  const size_t b = a == std::string_view::npos ? a : message.find('"', a + 1);
  return b == std::string_view::npos ? std::string()
                                     : std::string(message.substr(a + 1, b - a - 1));
}

// The message a user sees for a failed statement: ours for what a user may meet, and for
// what the windows may send wrong, the wording SQLite gives, so that both backends say the
// same; else the server's own.
std::string UserText(std::string_view state, std::string_view primary, const char* position,
                     std::string_view sql) {
  auto named = [&](const char* what) {
    std::string name = NameAt(sql, position);
    if (name.empty()) name = QuotedInMessage(primary);
    return std::string(what) + name;
  };
  if (state == "55P03" || state == "40P01" || state == "40001") return kBusyText;
  if (state == "53200") return "服务器内存不足";
  if (state == "54000") return "数据过大，超过了允许的长度";
  if (state == "57014") return "操作已中止";
  if (state == "25006") return "数据库只读，不能修改";
  if (state == "22021") return "文本中有不是 UTF-8 编码的字节，数据库不能保存";
  if (state == "42P01") return named("no such table: ");
  if (state == "42703") return named("no such column: ");
  if (state == "42883") return named("no such function: ");
  if (state == "42601") {
    const std::string near = QuotedInMessage(primary);
    if (primary.starts_with("syntax error at end of input")) return "incomplete input";
    if (primary.starts_with("syntax error at or near"))
      return "near \"" + near + "\": syntax error";
  }
  if (IsConnectionState(state)) return "与数据库的连接已断开：" + std::string(primary);
  return std::string(primary);
}

}  // namespace

bool IsConnectionState(std::string_view state) {
  return state.starts_with("08") || state == "57P01" || state == "57P02" || state == "57P03";
}

std::string RedactedUrl(std::string_view url) {
  // postgresql://user:secret@host/db -> postgresql://user@host/db
  const size_t scheme = url.find("://");
  const size_t at = url.find('@', scheme == std::string_view::npos ? 0 : scheme);
  std::string out(url);
  if (scheme != std::string_view::npos && at != std::string_view::npos) {
    const size_t colon = url.find(':', scheme + 3);
    if (colon != std::string_view::npos && colon < at)
      out = std::string(url.substr(0, colon)) + std::string(url.substr(at));
  }
  // password=... in the query part
  const size_t pw = out.find("password=");
  if (pw != std::string::npos) {
    const size_t end = out.find('&', pw);
    out.erase(pw, end == std::string::npos ? std::string::npos : end - pw + 1);
  }
  return out;
}

PgDb::PgDb(const std::string& url, Access access) : url_(url), name_(RedactedUrl(url)) {
  Open(url, nullptr, access);
}

PgDb::PgDb(const std::string& url, const AsReader& reader)
    : url_(url), name_(RedactedUrl(url)), isReader_(true), readerRole_(reader.role) {
  Open(url, &readerRole_, Access::kReadOnly);
}

void PgDb::Open(const std::string& url, const std::string* asUser, Access access) {
  access_ = access;
  conn_ = Connect(url, asUser);
  if (PQstatus(conn_) != CONNECTION_OK) {
    std::string why = PQerrorMessage(conn_);
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    PQfinish(conn_);
    conn_ = nullptr;
    if (asUser)
      throw Error("不能以只读角色 " + *asUser + " 连接数据库 " + name_ + "：" + why +
                  "（该角色要能登录，见 docs/server.md）");
    throw Error("不能连接数据库 " + name_ + "：" + why);
  }
  PQsetNoticeProcessor(conn_, IgnoreNotice, nullptr);
  if (PQserverVersion(conn_) < 130000) {
    PQfinish(conn_);
    conn_ = nullptr;
    throw Error("数据库 " + name_ + " 的 PostgreSQL 版本过低，需要 13 或更高版本");
  }
  try {
    StartSession();
  } catch (...) {
    PQfinish(conn_);
    conn_ = nullptr;
    throw;
  }
}

void PgDb::StartSession() {
  Exec(kSessionSettings);
  Exec(isReader_ ? kReaderPath : kOwnerPath);
  // The URL may name the connections (a test picks its own server's so); else ours.
  const char* app = PQparameterStatus(conn_, "application_name");
  if (!app || !*app) Exec("set application_name to 'zid-coordinator'");
  if (access_ == Access::kReadOnly) Exec("set default_transaction_read_only to on");
}

void PgDb::Reconnect() {
  // Never inside a transaction: its work went with the old connection, and the rest of it
  // must fail rather than run (or commit) on a new one.
  if (inTransaction_) return;
  // A backend that was terminated has said so and closed the socket: reading what waits
  // there finds it before a statement is sent into the void.
  if (PQstatus(conn_) == CONNECTION_OK) PQconsumeInput(conn_);
  if (PQstatus(conn_) != CONNECTION_BAD) return;
  // Statements prepared on the old connection are gone with it.
  prepared_.clear();
  PQreset(conn_);
  if (PQstatus(conn_) != CONNECTION_OK) {
    std::string why = PQerrorMessage(conn_);
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    throw PgError("与数据库的连接已断开：" + why, "08006");
  }
  StartSession();
}

void PgDb::Restart() {
  depth_ = 0;
  inTransaction_ = false;
  prepared_.clear();
  PQreset(conn_);
  if (PQstatus(conn_) == CONNECTION_OK) StartSession();
}

void PgDb::UseReader(std::string role) {
  if (role == readerRole_) return;
  readerRole_ = std::move(role);
  reader_.reset();
}

PgDb& PgDb::Reader() {
  if (!reader_) reader_ = std::make_unique<PgDb>(url_, AsReader{readerRole_});
  reader_->UseClock(clock_);
  return *reader_;
}

PgDb::~PgDb() {
  PQfinish(conn_);
}

PgResult PgDb::RawExec(std::string_view sql) {
  Reconnect();
  return PgResult(PQexec(conn_, std::string(sql).c_str()));
}

void PgDb::Exec(std::string_view sql) {
  const PgResult r = RawExec(sql);
  Check(r.get(), sql);
}

void PgDb::Check(const PGresult* r, std::string_view sql) const {
  const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_COPY_IN ||
      status == PGRES_SINGLE_TUPLE)
    return;
  const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  std::string message = primary ? primary : PQerrorMessage(conn_);
  while (!message.empty() && message.back() == '\n') message.pop_back();
  const char* position = r ? PQresultErrorField(r, PG_DIAG_STATEMENT_POSITION) : nullptr;
  const std::string code = state ? state : "08006";
  throw PgError(UserText(code, message, position, sql), code);
}

Statement PgDb::Prepare(std::string_view sql) {
  int params = 0;
  std::string text = DollarParams(sql, params);
  return Statement(std::make_unique<PgStatement>(*this, std::move(text), params));
}

PgResult PgDb::Run(const std::string& sql, const std::vector<std::string>& values,
                   const std::vector<char>& nulls) {
  std::vector<const char*> params(values.size());
  for (size_t i = 0; i < values.size(); ++i) params[i] = nulls[i] ? nullptr : values[i].c_str();
  const int n = static_cast<int>(values.size());
  Reconnect();
  // A statement seen before on this connection is prepared once and run by name after.
  auto it = prepared_.find(sql);
  if (it == prepared_.end()) {
    if (prepared_.size() >= 2000) {
      Exec("deallocate all");
      prepared_.clear();
    }
    prepared_.emplace(sql, Prepared{"zid_" + std::to_string(prepared_.size() + 1)});
    PgResult r(PQexecParams(conn_, sql.c_str(), n, nullptr, params.data(), nullptr, nullptr, 0));
    Check(r.get(), sql);
    return r;
  }
  if (!it->second.ready) {
    const PgResult made(PQprepare(conn_, it->second.name.c_str(), sql.c_str(), n, nullptr));
    Check(made.get(), sql);
    it->second.ready = true;
  }
  PgResult r(PQexecPrepared(conn_, it->second.name.c_str(), n, params.data(), nullptr, nullptr, 0));
  Check(r.get(), sql);
  return r;
}

bool PgDb::TableExists(std::string_view name) {
  Statement s = Prepare("select 1 from pg_tables where schemaname='zid' and tablename=lower(?)");
  s.Bind(1, name);
  return s.Step();
}

void PgDb::Begin(TxKind kind) {
  // Inside a transaction (migrate makes the schema within its copy's), a savepoint.
  if (depth_ > 0) {
    Exec("savepoint zid_tx" + std::to_string(depth_));
    ++depth_;
    return;
  }
  Exec(kind == TxKind::kWrite ? "begin" : "begin isolation level repeatable read read only");
  depth_ = 1;
  inTransaction_ = true;
}

void PgDb::Commit() {
  if (depth_ > 1) {
    --depth_;
    Exec("release savepoint zid_tx" + std::to_string(depth_));
    return;
  }
  const PgResult r = RawExec("commit");
  depth_ = 0;
  inTransaction_ = false;
  Check(r.get(), "commit");
  // A transaction that failed earlier ends in a rollback, which COMMIT reports as success.
  if (std::strcmp(PQcmdStatus(r.get()), "COMMIT") != 0)
    throw PgError("事务已回滚，没有保存任何修改", "40000");
}

void PgDb::Rollback() noexcept {
  if (depth_ > 1) {
    --depth_;
    const std::string name = "zid_tx" + std::to_string(depth_);
    if (PQstatus(conn_) == CONNECTION_OK)
      PQclear(
          PQexec(conn_, ("rollback to savepoint " + name + "; release savepoint " + name).c_str()));
    return;
  }
  depth_ = 0;
  inTransaction_ = false;
  if (PQstatus(conn_) == CONNECTION_OK) PQclear(PQexec(conn_, "rollback"));
}

void PgDb::LockForWriting(std::string_view name) {
  // FNV-1a of the name: the second key of an advisory lock in our own class.
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  Exec("select pg_advisory_xact_lock(1514751043, " + std::to_string(static_cast<std::int32_t>(h)) +
       ")");
}

PgStatement::PgStatement(PgDb& db, std::string sql, int params)
    : db_(db),
      sql_(std::move(sql)),
      values_(static_cast<size_t>(params)),
      nulls_(static_cast<size_t>(params), 1) {}

void PgStatement::Set(int index, std::string value, bool null) {
  if (index < 1 || index > static_cast<int>(values_.size()))
    throw Error("参数序号 " + std::to_string(index) + " 超出范围");
  if (!null) CheckPgText(value);
  values_[static_cast<size_t>(index - 1)] = std::move(value);
  nulls_[static_cast<size_t>(index - 1)] = null ? 1 : 0;
  result_.reset();
}

void PgStatement::Bind(int index, std::string_view text) {
  Set(index, std::string(text), false);
}

void PgStatement::Bind(int index, std::int64_t value) {
  Set(index, std::to_string(value), false);
}

void PgStatement::Bind(int index, double value) {
  Set(index, PgFloatText(value), false);
}

void PgStatement::BindNull(int index) {
  Set(index, {}, true);
}

void PgStatement::Run() {
  result_ = db_.Run(sql_, values_, nulls_);
  rows_ = PQntuples(result_.get());
  row_ = -1;
}

bool PgStatement::Step() {
  if (!result_) Run();
  if (row_ < rows_) ++row_;
  return row_ < rows_;
}

void PgStatement::Reset() {
  result_.reset();
  rows_ = 0;
  row_ = -1;
}

int PgStatement::ColumnCount() const {
  return result_ ? PQnfields(result_.get()) : 0;
}

bool PgStatement::IsNull(int col) const {
  return PQgetisnull(result_.get(), row_, col) != 0;
}

std::string_view PgStatement::TextView(int col) const {
  if (IsNull(col)) return {};
  return std::string_view(PQgetvalue(result_.get(), row_, col),
                          static_cast<size_t>(PQgetlength(result_.get(), row_, col)));
}

std::int64_t PgStatement::Int(int col) const {
  return PgIntValue(TextView(col));
}

double PgStatement::Float(int col) const {
  return PgFloatValue(TextView(col));
}

}  // namespace zid::coord
