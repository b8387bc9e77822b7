// Rows in bulk on PostgreSQL: one COPY ... FROM STDIN in text format per table, fed as the
// rows are bound, ended by Finish(). A COPY that is not finished is cancelled and adds
// nothing.

#include "coordinator/pg_db.h"
#include "coordinator/pg_values.h"

namespace zid::coord {
namespace {

constexpr size_t kFlushBytes = 1 << 20;

class PgCopy : public StatementImpl {
 public:
  PgCopy(PgDb& db, std::string_view table, const std::vector<std::string>& columns)
      : db_(db), cells_(columns.size(), "\\N") {
    sql_ = "copy " + std::string(table) + "(";
    for (size_t i = 0; i < columns.size(); ++i) sql_ += (i ? ", " : "") + columns[i];
    sql_ += ") from stdin";
  }

  ~PgCopy() override {
    if (!started_ || done_) return;
    PGconn* conn = db_.Handle();
    PQputCopyEnd(conn, "不保存");
    while (PGresult* r = PQgetResult(conn)) PQclear(r);
  }

  void Bind(int index, std::string_view text) override {
    std::string& cell = Cell(index);
    cell.clear();
    AppendCopyText(cell, text);
  }
  void Bind(int index, std::int64_t value) override { Cell(index) = std::to_string(value); }
  void Bind(int index, double value) override { Cell(index) = PgFloatText(value); }
  void BindNull(int index) override { Cell(index) = "\\N"; }

  // Adds the bound row.
  bool Step() override {
    Start();
    for (size_t i = 0; i < cells_.size(); ++i) {
      if (i) buffer_ += '\t';
      buffer_ += cells_[i];
    }
    buffer_ += '\n';
    if (buffer_.size() >= kFlushBytes) Flush();
    return false;
  }
  void Reset() override {}

  void Finish() override {
    Start();
    Flush();
    PGconn* conn = db_.Handle();
    done_ = true;
    if (PQputCopyEnd(conn, nullptr) != 1) Broken();
    PgResult r(PQgetResult(conn));
    while (PGresult* more = PQgetResult(conn)) PQclear(more);
    db_.Check(r.get(), sql_);
  }

  int ColumnCount() const override { return 0; }
  bool IsNull(int) const override { return true; }
  std::string_view TextView(int) const override { return {}; }
  std::int64_t Int(int) const override { return 0; }
  double Float(int) const override { return 0; }
  void AppendRows(PacketBuilder&) override {}
  PacketPtr ReadAll(const QueryLimits&) override { return DataPacket::Empty({}); }

 private:
  std::string& Cell(int index) {
    if (index < 1 || index > static_cast<int>(cells_.size()))
      throw Error("参数序号 " + std::to_string(index) + " 超出范围");
    return cells_[static_cast<size_t>(index - 1)];
  }

  void Start() {
    if (started_) return;
    const PgResult r(PQexec(db_.Handle(), sql_.c_str()));
    db_.Check(r.get(), sql_);
    started_ = true;
  }

  void Flush() {
    if (buffer_.empty()) return;
    if (PQputCopyData(db_.Handle(), buffer_.data(), static_cast<int>(buffer_.size())) != 1)
      Broken();
    buffer_.clear();
  }

  [[noreturn]] void Broken() {
    done_ = true;
    throw PgError("与数据库的连接已断开：" + std::string(PQerrorMessage(db_.Handle())), "08006");
  }

  PgDb& db_;
  std::string sql_;
  std::vector<std::string> cells_;
  std::string buffer_;
  bool started_ = false, done_ = false;
};

}  // namespace

Statement PgDb::PrepareInsert(std::string_view table, const std::vector<std::string>& columns) {
  return Statement(std::make_unique<PgCopy>(*this, table, columns));
}

}  // namespace zid::coord
