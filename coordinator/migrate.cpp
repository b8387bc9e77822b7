/*
 * Copies a SQLite database into a PostgreSQL one. The source is read inside one read transaction
 * and the target is written inside one write transaction. Within that transaction the target
 * schema is brought current, the target's month tables are replaced by ones for the source's
 * months, and every source table and column name is checked against the target's zid schema. Each
 * table is then emptied and refilled, and identity sequences are moved past the copied values. The
 * month tables are created before the name check, so source month tables find their targets.
 */
#include "coordinator/migrate.h"

#include <cctype>
#include <map>
#include <set>
#include <vector>

#include "coordinator/packet_io.h"
#include "coordinator/pg_db.h"
#include "coordinator/reading.h"
#include "coordinator/schema.h"
#include "coordinator/server.h"
#include "platform/number_text.h"

namespace zid {
namespace {

using coord::Database;
using coord::Statement;
using coord::Transaction;

struct SourceColumn {
  std::string name;
  // Other declared types, NUMERIC for instance, are copied as text.
  bool numeric = false;  // INTEGER or REAL
};

std::vector<std::string> SourceTables(Database& source) {
  std::vector<std::string> out;
  Statement s = source.Prepare(
      "select name from sqlite_master where type='table' and name not like 'sqlite\\_%' "
      "escape '\\' order by name");
  while (s.Step()) out.push_back(s.Text(0));
  return out;
}

std::vector<SourceColumn> SourceColumns(Database& source, const std::string& table) {
  std::vector<SourceColumn> out;
  Statement s = source.Prepare("select name, upper(type) from pragma_table_info(?) order by cid");
  s.Bind(1, table);
  while (s.Step()) {
    const std::string type = s.Text(1);
    // The check is by prefix, so "INTEGER PRIMARY KEY" also counts as numeric.
    out.push_back({s.Text(0), type.starts_with("INTEGER") || type.starts_with("REAL")});
  }
  return out;
}

std::string Lower(std::string s) {
  // Names are compared in lower case on both sides.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Quoted(const std::string& name) {
  std::string out = "\"";
  // Embedded quotes are doubled; for example, a"b becomes "a""b".
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// One value of a numeric column: SQLite keeps what it cannot read as a number as text.
void BindNumber(Statement& out, int index, Statement& in, int col, std::string_view type) {
  // `type` is SQLite's typeof of the stored value; a text value "12" binds as an integer, "1.5" as
  // a double, and "abc" throws.
  if (type == "integer") {
    out.Bind(index, in.Int(col));
    return;
  }
  if (type == "real") {
    out.Bind(index, in.Float(col));
    return;
  }
  std::int64_t n = 0;
  double d = 0;
  if (TryParseInt64(in.TextView(col), n))
    out.Bind(index, n);
  else if (TryParseFloat(in.TextView(col), d))
    out.Bind(index, d);
  else
    throw Error("'" + in.Text(col) + "' 不是数字");
}

// The target's tables of schema zid and their columns, lower case: the only names a copy
// may write to.
using TargetTables = std::map<std::string, std::set<std::string>>;

TargetTables ReadTargetTables(Database& target) {
  TargetTables out;
  Statement s = target.Prepare(
      "select table_name, column_name from information_schema.columns where table_schema='zid'");
  while (s.Step()) out[Lower(s.Text(0))].insert(Lower(s.Text(1)));
  return out;
}

// The source's tables and columns, every one checked against the target's before anything
// is written: a name of the file never reaches a statement unless it is one of ours.
void CheckSourceNames(Database& source, const TargetTables& target) {
  for (const std::string& table : SourceTables(source)) {
    const auto it = target.find(Lower(table));
    if (it == target.end()) throw Error("表 " + table + " 不是本系统的表，不能迁移");
    for (const SourceColumn& c : SourceColumns(source, table))
      if (!it->second.contains(Lower(c.name)))
        throw Error("表 " + table + " 的列 " + c.name + " 不是本系统的列，不能迁移");
  }
}

std::int64_t CopyTable(Database& source, Database& target, const std::string& table) {
  const std::vector<SourceColumn> columns = SourceColumns(source, table);
  std::string select = "select ";
  std::vector<std::string> names;
  for (const SourceColumn& c : columns) {
    // Each numeric column is followed by its typeof in the select; for example, int a and text b
    // give "a", typeof("a"), "b" at result columns 0, 1 and 2.
    select += (names.empty() ? "" : ", ") + Quoted(c.name);
    if (c.numeric) select += ", typeof(" + Quoted(c.name) + ")";
    names.push_back(Quoted(Lower(c.name)));
  }
  // The target table is emptied first, so a replace leaves only the file's rows.
  target.Exec("delete from zid." + Quoted(Lower(table)));
  Statement in = source.Prepare(select + " from " + Quoted(table));
  Statement out = target.PrepareInsert("zid." + Quoted(Lower(table)), names);
  std::int64_t rows = 0;
  while (in.Step()) {
    ++rows;
    int col = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
      // index is the 1-based insert parameter, and value is the column read; col steps once more
      // for a numeric column's type.
      const int index = static_cast<int>(i) + 1, value = col++;
      const int type = columns[i].numeric ? col++ : -1;
      try {
        if (in.IsNull(value))
          out.BindNull(index);
        else if (type >= 0)
          BindNumber(out, index, in, value, in.TextView(type));
        else
          out.Bind(index, in.TextView(value));
      } catch (const Error& e) {
        // The row number and column are added to any conversion error.
        throw Error("表 " + table + " 第 " + std::to_string(rows) + " 行的 " + columns[i].name +
                    "：" + e.what() + "，不能迁移");
      }
    }
    out.Run();
  }
  out.Finish();
  return rows;
}

// The year-months of a database's tbZidMonth, each checked: they become parts of table names.
std::vector<std::string> Months(Database& db, const std::string& whose) {
  std::vector<std::string> months;
  Statement s = db.Prepare("select f_ny from tbZidMonth order by f_ny");
  while (s.Step()) {
    std::string ym = s.Text(0);
    try {
      // Only values that pass this check go into a table name.
      coord::CheckYearMonth(ym);
    } catch (const Error&) {
      throw Error(whose + " 的 tbZidMonth 中的月份 '" + ym + "' 不是年月，不能迁移");
    }
    months.push_back(std::move(ym));
  }
  return months;
}

// The target's own months go whole, tables and all, before the file's arrive.
void DropMonths(Database& target) {
  const std::vector<std::string> months = Months(target, target.Name());
  for (const std::string& ym : months)
    for (int t = 0; t <= static_cast<int>(coord::MonthTable::Stock); ++t)
      target.Exec("drop table if exists " +
                  coord::MonthTableName(ym, static_cast<coord::MonthTable>(t)));
  target.Exec("delete from tbZidMonth");
}

// Identity columns continue after the highest value copied.
void ContinueIdentities(Database& target) {
  Statement ids = target.Prepare(
      "select table_name, column_name from information_schema.columns where "
      "table_schema='zid' and is_identity='YES'");
  std::vector<std::pair<std::string, std::string>> found;
  while (ids.Step()) found.emplace_back(ids.Text(0), ids.Text(1));
  for (const auto& [table, column] : found)
    target.Exec("select setval(pg_get_serial_sequence('zid." + table + "', '" + column +
                "'), coalesce(max(" + column + "), 0) + 1, false) from zid." + table);
}

}  // namespace

MigrationResult MigrateToPostgres(const std::string& from, const std::string& to, bool replace) {
  if (coord::IsPostgresUrl(from)) throw Error("迁移的来源应是 SQLite 数据库文件");
  if (!coord::IsPostgresUrl(to))
    throw Error("迁移的目标应是 PostgreSQL 数据库（postgresql://...）");
  coord::ServerClock clock;
  auto source = coord::OpenDatabaseForReading(from, &clock);
  // The read transaction gives every table one consistent view of the file.
  Transaction reading(*source, Transaction::kRead);
  const std::vector<std::string> sourceMonths = Months(*source, from);
  coord::PgDb target(to);
  // The schema is made or upgraded within the copy's transaction (PostgreSQL's DDL is
  // transactional): on any failure the target stays exactly as it was.
  Transaction writing(target);
  // A nonzero stored version means the target already holds this system's data, which only
  // --replace may overwrite.
  if (target.StoredSchemaVersion() != 0 && !replace)
    throw Error(target.Name() + " 中已有本系统的数据；要用 " + from +
                " 的数据替换它们，请加 --replace");
  coord::MigrateToCurrent(target);
  target.GrantReader();
  DropMonths(target);
  for (const std::string& ym : sourceMonths) coord::EnsureMonthTables(target, ym);
  // The check runs after the schema and month tables exist, and before any row is deleted or
  // copied.
  CheckSourceNames(*source, ReadTargetTables(target));
  MigrationResult result;
  for (const std::string& table : SourceTables(*source)) {
    result.rows += CopyTable(*source, target, table);
    ++result.tables;
  }
  // This runs after all copies, so each sequence sees the final maximum.
  ContinueIdentities(target);
  writing.Commit();
  return result;
}

}  // namespace zid
