#pragma once
// The storage on a PostgreSQL database (15, through libpq): our tables live in the schema
// "zid"; text columns are citext (letter case ignored as the windows expect, byte order);
// client statements run in a read-only transaction on a connection that logs in as the
// reader role (zid_reader unless told otherwise), which owns nothing and may only read.
// Statements run with text parameters and results; one that runs a second time on a
// connection is prepared there for good. Rows in bulk go in with COPY. A connection found
// broken fails that call and is opened again for the next.

#include <libpq-fe.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "coordinator/database.h"

namespace zid::coord {

// Our schema and the role that client statements log in as by default.
inline constexpr const char* kPgSchema = "zid";
inline constexpr const char* kPgReaderRole = "zid_reader";
// The SQLSTATE of a failure that broke the connection itself.
bool IsConnectionState(std::string_view state);
// How long a statement waits for a lock held by another transaction before it gives up.
inline constexpr int kPgLockMilliseconds = 5000;

// A failed statement, with PostgreSQL's SQLSTATE.
class PgError : public Error {
 public:
  PgError(std::string message, std::string state)
      : Error(std::move(message)), state_(std::move(state)) {}
  const std::string& State() const { return state_; }

 private:
  std::string state_;
};

struct PgResultFree {
  void operator()(PGresult* r) const { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, PgResultFree>;

class PgDb;

class PgStatement : public StatementImpl {
 public:
  PgStatement(PgDb& db, std::string sql, int params);

  void Bind(int index, std::string_view text) override;
  void Bind(int index, std::int64_t value) override;
  void Bind(int index, double value) override;
  void BindNull(int index) override;
  bool Step() override;
  void Reset() override;
  int ColumnCount() const override;
  bool IsNull(int col) const override;
  std::string_view TextView(int col) const override;
  std::int64_t Int(int col) const override;
  double Float(int col) const override;
  void AppendRows(PacketBuilder& out) override;
  PacketPtr ReadAll(const QueryLimits& bounds) override;

 private:
  void Run();
  void Set(int index, std::string value, bool null);

  PgDb& db_;
  std::string sql_;
  std::vector<std::string> values_;
  std::vector<char> nulls_;
  PgResult result_;
  int rows_ = 0, row_ = -1;
};

class PgDb : public Database {
 public:
  enum class Access { kReadWrite, kReadOnly };
  // Connects; raises Error naming the database (never its password) when it cannot.
  explicit PgDb(const std::string& url, Access access = Access::kReadWrite);
  // Connects to the database `url` names as the role `reader` (its password from ~/.pgpass
  // or libpq's other means, never the URL's), for client statements only.
  struct AsReader {
    std::string role;
  };
  PgDb(const std::string& url, const AsReader& reader);
  ~PgDb() override;
  PgDb(const PgDb&) = delete;
  PgDb& operator=(const PgDb&) = delete;

  PGconn* Handle() const { return conn_; }
  // Drops the session (and its transaction) for a fresh one on a new connection.
  void Restart();
  // The role whose connections run the client statements of this one.
  void UseReader(std::string role);
  const std::string& ReaderRole() const { return readerRole_; }

  Backend Kind() const override { return Backend::kPostgres; }
  std::string Name() const override { return name_; }
  void Exec(std::string_view sql) override;
  Statement Prepare(std::string_view sql) override;
  Statement PrepareInsert(std::string_view table, const std::vector<std::string>& columns) override;
  bool TableExists(std::string_view name) override;
  // Read committed to write (rows read to be changed are locked: RowLock), repeatable read to
  // read one moment.
  void Begin(TxKind kind) override;
  void Commit() override;
  void Rollback() noexcept override;
  std::string_view RowLock() const override { return " for update"; }
  void LockForWriting(std::string_view name) override;
  PacketPtr RunClientQuery(std::string_view sql, const QueryLimits& limits) override;
  void UseClock(const ServerClock* clock) override { clock_ = clock; }
  int StoredSchemaVersion() override;
  bool HasForeignTables() override;
  void ExecSchema(std::string_view ddl) override;
  void MarkSchema(int version) override;
  // Gives the reader role (when it exists) what it may use: every table of ours but the
  // private ones, and our functions.
  void GrantReader();

  // Runs `sql` (with $n parameters) with text parameters; for PgStatement.
  PgResult Run(const std::string& sql, const std::vector<std::string>& values,
               const std::vector<char>& nulls);
  // Raises PgError for a result that is not a success, with a message for the user; `sql`
  // is the text sent, to name what a message points at as it was written.
  void Check(const PGresult* r, std::string_view sql) const;
  // The declared type of column `col` of table `table` as a field (name as our schema writes
  // it, type and size); false for a column of no table of ours.
  bool DeclaredField(unsigned table, int col, FieldDef& out);

 private:
  struct Prepared {
    std::string name;
    bool ready = false;
  };
  PgResult RawExec(std::string_view sql);
  void Open(const std::string& url, const std::string* asUser, Access access);
  void StartSession();
  // Opens the connection again when the last call found it broken.
  void Reconnect();
  // The reader's connection that runs this one's client statements.
  PgDb& Reader();
  PacketPtr RunAsReader(std::string_view sql, const QueryLimits& limits);

  PGconn* conn_ = nullptr;
  std::string url_, name_;
  Access access_ = Access::kReadWrite;
  bool isReader_ = false;
  bool inTransaction_ = false;
  int depth_ = 0;  // transactions begun and not ended; past the first, savepoints
  std::string readerRole_ = kPgReaderRole;
  std::unique_ptr<PgDb> reader_;
  const ServerClock* clock_ = nullptr;
  std::map<std::string, Prepared, std::less<>> prepared_;  // by statement text
  struct ColumnKey {
    unsigned table;
    int col;
    auto operator<=>(const ColumnKey&) const = default;
  };
  std::map<ColumnKey, FieldDef> declared_;
  std::map<unsigned, bool> ourTables_;
};

// "postgresql://user@host/db" without a password, for messages.
std::string RedactedUrl(std::string_view url);

}  // namespace zid::coord
