/*
 * Creates and upgrades the database schema and describes its tables. Migrations lists one step per
 * version; ApplyMigrations checks that the database is ours, takes a transaction and a write lock,
 * checks again, runs the pending steps in order and records the new version. Monthly bill tables
 * are created when first needed from column lists derived from the bill field definitions, and
 * EnsureMonthTables repeats its existence check under a lock. SchemaColumnName and
 * SchemaColumnKind each build a lookup once, from the migrations' DDL and the month columns, and
 * the last two functions read and write tbZidSetting.
 */
#include "coordinator/schema.h"

#include <array>
#include <cctype>
#include <deque>
#include <map>

#include "coordinator/database.h"
#include "coordinator/pg_schema.h"
#include "coordinator/sql_server_functions.h"
#include "coordinator/sql_tokens.h"
#include "platform/errors.h"
#include "protocol/bill_array.h"
#include "protocol/bill_fields.h"

namespace zid::coord {
namespace {

// #n turns the argument into text, so T(40) yields " VARCHAR(40) COLLATE NOCASE", which joins the
// neighbouring raw string literals through adjacent-literal concatenation.
#define T(n) " VARCHAR(" #n ") COLLATE NOCASE"
#define CODE " VARCHAR(20) COLLATE NOCASE"
#define MEMO " TEXT COLLATE NOCASE"

// Version 1: master data, rights, parameters, numbering.
constexpr const char* kVersion1 = R"sql(
create table tbZidSetting(f_key)sql" T(40) R"sql( primary key, f_value)sql" MEMO R"sql();
create table tbZidMonth(f_ny)sql" T(6) R"sql( primary key);
create table tbZidBillSeq(f_ny)sql" T(6) R"sql(, f_qz INTEGER, f_zdh INTEGER not null,
  primary key(f_ny, f_qz));
create table tbSysMsg(f_Csmc)sql" T(20) R"sql( primary key, f_csz)sql" T(100) R"sql(,
  f_bz)sql" T(60) R"sql();
create table tbspda(f_spbm)sql" CODE R"sql( primary key, f_sphh)sql" CODE R"sql(,
  f_spmc)sql" T(60) R"sql(, f_spcd)sql" CODE R"sql(, f_ggxh)sql" CODE R"sql(,
  f_sppp)sql" CODE R"sql(, f_sl REAL default 0, f_xxsl REAL default 0, f_jldw)sql" CODE R"sql(,
  f_sccsbm)sql" CODE R"sql(, f_ydrq)sql" CODE R"sql(, f_bzq INTEGER default 0,
  f_xskz INTEGER default 0, f_jjqsyf INTEGER default 0, f_jjjsyf INTEGER default 0,
  f_jdrq)sql" CODE R"sql(, f_spbz)sql" MEMO R"sql(, f_jb INTEGER not null, f_mj INTEGER not null,
  f_phhs INTEGER default 0, f_jlsx)sql" T(1) R"sql( default '0', f_zmqy INTEGER default 0,
  f_jyqy)sql" T(1) R"sql( default '0', f_xsdj REAL default 0, f_hyj REAL default 0,
  f_zhjj REAL default 0, f_zdsj REAL default 0, f_zgsj REAL default 0, f_zgkc REAL default 0,
  f_zdkc REAL default 0, f_pfj REAL default 0, f_spfl)sql" CODE R"sql(,
  f_jyztbm)sql" T(4) R"sql();
create index tbspda_sphh on tbspda(f_sphh);
create index tbspda_jb on tbspda(f_jb, f_spbm);
create table tbsptm(f_spbm)sql" CODE R"sql(, f_xh INTEGER, f_sptm)sql" CODE R"sql(,
  f_jldw)sql" CODE R"sql(, f_dwbl REAL default 1, f_spcd)sql" CODE R"sql(, f_ggxh)sql" CODE R"sql(,
  f_zmbm)sql" CODE R"sql(, primary key(f_spbm, f_xh));
create index tbsptm_sptm on tbsptm(f_sptm);
create table tbzmda(f_spbm)sql" CODE R"sql(, f_zmbm)sql" CODE R"sql(, f_zmmc)sql" T(30) R"sql(,
  f_ggxh)sql" CODE R"sql(, primary key(f_spbm, f_zmbm));
create table tbcsda(f_csbm)sql" CODE R"sql( primary key, f_csmc)sql" T(60) R"sql();
create table tbgysda(f_gysbm)sql" CODE R"sql( primary key, f_gysmc)sql" T(60) R"sql();
create table tbgysdz(f_spbm)sql" CODE R"sql(, f_xh INTEGER, f_gysbm)sql" CODE R"sql(,
  f_zhjj REAL default 0, f_zghdjj REAL default 0, f_sx)sql" CODE R"sql(, f_jyfs)sql" CODE R"sql(,
  primary key(f_spbm, f_xh));
create index tbgysdz_gysbm on tbgysdz(f_gysbm);
create table tbspkb(f_spbm)sql" CODE R"sql(, f_bkbspbm)sql" CODE R"sql(, f_kbsl REAL default 1,
  primary key(f_spbm, f_bkbspbm));
create table tbsxda(f_sxbm)sql" T(4) R"sql( primary key, f_sxmc)sql" T(30) R"sql();
create table tbspsx(f_spbm)sql" CODE R"sql(, f_xh INTEGER, f_sxbm)sql" T(4) R"sql(,
  primary key(f_spbm, f_xh));
create table tbjyztda(f_jyztbm)sql" T(4) R"sql( primary key, f_jyztmc)sql" T(34) R"sql();
create table tbbmda(f_bmbm)sql" CODE R"sql( primary key, f_bmmc)sql" CODE R"sql(,
  f_bmxz INTEGER default 1);
create table tbdjbmflda(f_bmflbm)sql" CODE R"sql( primary key, f_bmflmc)sql" CODE R"sql(,
  f_jb INTEGER not null, f_mj INTEGER not null);
create table tbdjbmfldz(f_bmflbm)sql" CODE R"sql(, f_bmbm)sql" CODE R"sql(,
  primary key(f_bmflbm, f_bmbm));
create index tbdjbmfldz_bmbm on tbdjbmfldz(f_bmbm);
create table tbzyda(f_zybm)sql" CODE R"sql( primary key, f_zymc)sql" CODE R"sql(,
  f_bmbm)sql" CODE R"sql(, f_dwlx)sql" T(2) R"sql( default '01');
create table tbzydjbm(f_zybm)sql" CODE R"sql(, f_bmflbm)sql" CODE R"sql(,
  primary key(f_zybm, f_bmflbm));
create table tbbmspjg(f_spbm)sql" CODE R"sql(, f_bmbm)sql" CODE R"sql(, f_xsdj REAL default 0,
  f_hyj REAL default 0, f_zdsj REAL default 0, f_zhjj REAL default 0, f_pfj REAL default 0,
  f_jyztbm)sql" T(4) R"sql(, primary key(f_spbm, f_bmbm));
create table tbTjlxda(f_lxbm)sql" CODE R"sql(, f_lxmc)sql" CODE R"sql(, f_xc INTEGER,
  f_djlx INTEGER, primary key(f_djlx, f_lxbm));
create table tbTjdq(f_dqbm)sql" CODE R"sql(, f_xh INTEGER default 0, f_dqmc)sql" T(40) R"sql(,
  f_qsrq)sql" T(8) R"sql(, f_jsrq)sql" T(8) R"sql(, primary key(f_dqbm, f_xh));
create table tbDjzxpdcl(f_xh INTEGER primary key, f_clmc)sql" CODE R"sql(,
  f_qsrq)sql" CODE R"sql(, f_jsrq)sql" CODE R"sql(, f_sfyx)sql" T(1) R"sql( default '1',
  f_djlx INTEGER, f_cllx INTEGER default 0, f_bz)sql" CODE R"sql(, f_clnl)sql" MEMO R"sql();
create table tbZyfgsp(f_zybm)sql" CODE R"sql(, f_id INTEGER, f_spbm)sql" CODE R"sql(,
  primary key(f_zybm, f_id, f_spbm));
create table tbspfzflda(f_id INTEGER, f_flbm)sql" CODE R"sql(, f_flmc)sql" CODE R"sql(,
  primary key(f_id, f_flbm));
create table tbspfzfldz(f_id INTEGER, f_flbm)sql" CODE R"sql(, f_spbm)sql" CODE R"sql(,
  primary key(f_id, f_spbm, f_flbm));
create table tbmdzdjsp(f_bmbm)sql" CODE R"sql(, f_spbm)sql" CODE R"sql(, f_zdjbz INTEGER default 1,
  primary key(f_bmbm, f_spbm));
)sql";

// Version 2: the prices in effect that executing a bill writes. f_id is the order of
// execution: among overlapping lines the latest wins.
constexpr const char* kVersion2 = R"sql(
create table tbxsxljg(f_id INTEGER primary key, f_spbm)sql" CODE R"sql(, f_bmbm)sql" CODE R"sql(,
  f_jgfs INTEGER, f_xsxl_xsdj REAL, f_qsrq)sql" T(8) R"sql(, f_jsrq)sql" T(8) R"sql(,
  f_qssj)sql" T(4) R"sql(, f_jssj)sql" T(4) R"sql(, f_xlsl REAL, f_xdsl REAL, f_sdxl REAL,
  f_xc INTEGER, f_fmbz INTEGER, f_tgj REAL, f_djny)sql" T(6) R"sql(, f_djh)sql" CODE R"sql(,
  f_zxsj)sql" CODE R"sql();
create index tbxsxljg_spbm_bmbm on tbxsxljg(f_spbm, f_bmbm);
)sql";

// Version 3: the index of prices in effect carries their dates and times, so that the price
// query filters the lines of a goods and department without reading them.
constexpr const char* kVersion3 = R"sql(
drop index tbxsxljg_spbm_bmbm;
create index tbxsxljg_spbm_bmbm on tbxsxljg(f_spbm, f_bmbm, f_jsrq, f_qsrq, f_qssj, f_jssj);
)sql";

// Version 4: the employees' password hashes for logins to the network server (libsodium's
// encoded form, salt and limits inside). Client statements may not read it.
constexpr const char* kVersion4 = R"sql(
create table tbZidPassword(f_zybm)sql" CODE R"sql( primary key, f_hash TEXT not null);
)sql";

#undef T
#undef CODE
#undef MEMO

// A migration: DDL for both engines in SQLite's type names (each backend maps them, see
// Database::ExecSchema), then what only one engine needs. Add a version by appending an
// entry here and raising kSchemaVersion.
struct Migration {
  // ddl runs through db.ExecSchema, which maps the type names per engine, while sqliteOnly and
  // postgresOnly run through db.Exec on their own engine; an empty string skips that part.
  std::string ddl;
  std::string sqliteOnly;
  std::string postgresOnly;
};

// Entry v is the step from version v to v+1, as ApplyMigrations reads it with at(v): entry 0
// creates version 1. A target beyond the list throws std::out_of_range instead of reading past the
// end.
const std::vector<Migration>& Migrations() {
  static const std::vector<Migration> all{
      {kVersion1, "", PostgresVersion1()},
      {kVersion2, "", ""},
      {kVersion3, "", ""},
      // A private table: the reader role gets no grant on it (private_tables.h).
      {kVersion4, "", ""},
      // SQL Server's text and date functions; SQLite registers its own on every connection.
      {"", "", sqlserver::PostgresFunctions()},
  };
  return all;
}

// Columns of the bill header that only the server keeps: the bill type and who executed it.
constexpr ColumnDef kHeaderServerColumns[] = {
    {"f_djlx", ColKind::Int},
    {"f_zxrq", ColKind::Text},
    {"f_zxrbm", ColKind::Text},
    {"f_zxrmc", ColKind::Text},
};

// Integer and LargeInt both become Int; Text and any value outside the listed cases fall through
// to Text.
ColKind KindOf(FieldType type) {
  switch (type) {
    case FieldType::Memo: return ColKind::Memo;
    case FieldType::Integer:
    case FieldType::LargeInt: return ColKind::Int;
    case FieldType::Float: return ColKind::Float;
    case FieldType::Text: break;
  }
  return ColKind::Text;
}

// A bill table's columns after its key: the fields of the bill's data set (one definition
// with the window), then the server's own.
std::vector<ColumnDef> BillColumns(const std::vector<FieldDef>& fields,
                                   std::span<const ColumnDef> serverColumns = {}) {
  // Each ColumnDef keeps a pointer from c_str() into these vectors. A deque never moves existing
  // elements on emplace_back and lives for the whole program, so the pointers stay valid.
  static std::deque<std::vector<FieldDef>> kept;  // the column names point into these
  std::vector<ColumnDef> out;
  // Only the fields that bill::StoredFields returns become columns, in its order, and each keeps
  // its size.
  for (const FieldDef& f : kept.emplace_back(bill::StoredFields(fields)))
    out.push_back({f.name.c_str(), KindOf(f.type), f.size});
  out.insert(out.end(), serverColumns.begin(), serverColumns.end());
  return out;
}

// The stock table of a month, keyed by (f_ckbm, f_spbm) in CreateMonthTable; it has none of the
// f_djh and f_hh columns that bill tables have.
constexpr ColumnDef kStock[] = {
    {"f_ckbm", ColKind::Text},  {"f_spbm", ColKind::Text},  {"f_qcsl", ColKind::Float},
    {"f_jhsl", ColKind::Float}, {"f_yrsl", ColKind::Float}, {"f_brsl", ColKind::Float},
    {"f_sysl", ColKind::Float}, {"f_pssl", ColKind::Float}, {"f_xssl", ColKind::Float},
    {"f_ycsl", ColKind::Float}, {"f_bcsl", ColKind::Float}, {"f_shsl", ColKind::Float},
    {"f_phsl", ColKind::Float},
};

// Pairs each bill detail slot with its month table; neither the header table nor the stock table
// is among the pairs.
constexpr BillSlot kDetailSlots[] = {
    {bill::kGoodsSlot, MonthTable::Goods},        {bill::kBarcodeSlot, MonthTable::Barcodes},
    {bill::kSupplierSlot, MonthTable::Suppliers}, {bill::kBundleSlot, MonthTable::Bundles},
    {bill::kDeptLineSlot, MonthTable::Lines},     {bill::kAttributeSlot, MonthTable::Attributes},
};

// "该文件" or "该数据库", for messages.
const char* WhatItIs(Database& db) {
  return db.Kind() == Backend::kSqlite ? "该文件" : "该数据库";
}

// Refuses a database made by a newer program or not by us; returns its schema version.
int CheckOurs(Database& db) {
  // A version above kSchemaVersion is refused. Version 0 is refused only when the database holds
  // tables that HasForeignTables reports, so an empty database returns 0 and gets built from the
  // first step.
  const int have = db.StoredSchemaVersion();
  if (have > kSchemaVersion)
    throw Error("数据库版本 " + std::to_string(have) + " 高于本程序支持的版本 " +
                std::to_string(kSchemaVersion) + "，请使用新版程序打开");
  if (have == 0 && db.HasForeignTables())
    throw Error(std::string(WhatItIs(db)) + "不是本系统的数据库");
  return have;
}

void ApplyMigrations(Database& db, int target) {
  // Fast path without a transaction or lock when the database is already at or beyond the target;
  // a target below the current version therefore does nothing.
  if (CheckOurs(db) >= target) return;
  Transaction tx(db);
  db.LockForWriting("schema");
  // Another program may have upgraded the database meanwhile.
  const int have = CheckOurs(db);
  // For example, have 2 and target 5 run entries 2, 3 and 4, leaving version 5.
  for (int v = have; v < target; ++v) {
    const Migration& m = Migrations().at(static_cast<size_t>(v));
    if (!m.ddl.empty()) db.ExecSchema(m.ddl);
    const std::string& own = db.Kind() == Backend::kSqlite ? m.sqliteOnly : m.postgresOnly;
    if (!own.empty()) db.Exec(own);
  }
  // The version mark is written in the same transaction as the steps; an exception in any step
  // skips Commit, so the mark is never written without its DDL.
  db.MarkSchema(target);
  tx.Commit();
}

// Header tables are keyed by f_djh, the detail tables by (f_djh, f_hh), and the stock table has no
// leading columns, so its first column starts without a comma. For example, Goods gives "create
// table if not exists tb<ym>_spdj_sp(f_djh ..., f_hh ..., <columns>, primary key(f_djh, f_hh));".
std::string CreateMonthTable(std::string_view ym, MonthTable t) {
  const std::string name = MonthTableName(ym, t);
  std::string sql = "create table if not exists " + name + "(";
  if (t == MonthTable::Header) {
    sql += "f_djh VARCHAR(20) COLLATE NOCASE primary key";
  } else if (t != MonthTable::Stock) {
    sql += "f_djh VARCHAR(20) COLLATE NOCASE not null, f_hh INTEGER not null";
  }
  bool first = t == MonthTable::Stock;
  for (const ColumnDef& c : Columns(t)) {
    sql += first ? "" : ", ";
    first = false;
    sql += std::string(c.name) + " " + SqlType(c);
  }
  if (t == MonthTable::Stock) sql += ", primary key(f_ckbm, f_spbm)";
  if (t != MonthTable::Header && t != MonthTable::Stock) sql += ", primary key(f_djh, f_hh)";
  sql += ");";
  // The stock key leads with f_ckbm, so lookups by goods code alone need this second index on
  // f_spbm.
  if (t == MonthTable::Stock)
    sql += "create index if not exists " + name + "_spbm on " + name + "(f_spbm);";
  return sql;
}

}  // namespace

int SchemaVersion(Database& db) {
  return db.StoredSchemaVersion();
}

void MigrateToCurrent(Database& db) {
  ApplyMigrations(db, kSchemaVersion);
}

// Stops at a chosen version; as with MigrateToCurrent, a target at or below the stored version
// changes nothing.
void MigrateTo(Database& db, int version) {
  ApplyMigrations(db, version);
}

// The read-only path: a newer version is refused inside CheckOurs, and version 0 or an older
// version is refused here, because only a read-write open migrates.
void CheckSchemaIsCurrent(Database& db) {
  const int have = CheckOurs(db);
  if (have == 0) throw Error(std::string(WhatItIs(db)) + "不是本系统的数据库（没有本系统的表）");
  if (have < kSchemaVersion)
    throw Error("数据库版本 " + std::to_string(have) + " 低于本程序的版本 " +
                std::to_string(kSchemaVersion) + "，只读命令不能升级它；请先用读写方式打开一次");
}

// Only Text keeps its size; Memo, Int and Float get size 0. The return after the switch covers
// values outside the enum.
FieldDef ToFieldDef(const ColumnDef& c) {
  switch (c.kind) {
    case ColKind::Text: return {c.name, FieldType::Text, c.size};
    case ColKind::Memo: return {c.name, FieldType::Memo, 0};
    case ColKind::Int: return {c.name, FieldType::Integer, 0};
    case ColKind::Float: return {c.name, FieldType::Float, 0};
  }
  return {c.name, FieldType::Text, c.size};
}

std::vector<FieldDef> ToFieldDefs(std::span<const ColumnDef> cols) {
  std::vector<FieldDef> out;
  out.reserve(cols.size());
  for (const ColumnDef& c : cols) out.push_back(ToFieldDef(c));
  return out;
}

// Matches the DDL macros, so a Text column of size 20 gets "VARCHAR(20) COLLATE NOCASE", the same
// as CODE.
std::string SqlType(const ColumnDef& c) {
  switch (c.kind) {
    case ColKind::Text: return "VARCHAR(" + std::to_string(c.size) + ") COLLATE NOCASE";
    case ColKind::Memo: return "TEXT COLLATE NOCASE";
    case ColKind::Int: return "INTEGER";
    case ColKind::Float: return "REAL";
  }
  return "TEXT";
}

std::span<const ColumnDef> Columns(MonthTable t) {
  // The function-local statics are built on the first call and kept, and BillColumns' name storage
  // lives as long as they do. Only the header table gets the server's own columns appended.
  static const std::vector<ColumnDef> header =
      BillColumns(bill::HeaderFields(), kHeaderServerColumns);
  static const std::vector<ColumnDef> goods = BillColumns(bill::GoodsFields()),
                                      barcodes = BillColumns(bill::BarcodeFields()),
                                      suppliers = BillColumns(bill::SupplierFields()),
                                      bundles = BillColumns(bill::BundleFields()),
                                      lines = BillColumns(bill::DeptLineFields()),
                                      attributes = BillColumns(bill::AttributeFields());
  switch (t) {
    case MonthTable::Header: return header;
    case MonthTable::Goods: return goods;
    case MonthTable::Barcodes: return barcodes;
    case MonthTable::Suppliers: return suppliers;
    case MonthTable::Bundles: return bundles;
    case MonthTable::Lines: return lines;
    case MonthTable::Attributes: return attributes;
    case MonthTable::Stock: return kStock;
  }
  return {};
}

std::string MonthTableName(std::string_view ym, MonthTable t) {
  // Indexed by the enum value, so the suffixes follow MonthTable's order, with Stock last as the
  // loops over 0..Stock expect; Header gives "tb" + ym + "_spdj_zb".
  static constexpr std::array<const char*, 8> kSuffix{"_spdj_zb",  "_spdj_sp", "_spdj_tm",
                                                      "_spdj_gys", "_spdj_kb", "_spdj_lsdzb",
                                                      "_spdj_sx",  "_ckslyhj"};
  return "tb" + std::string(ym) + kSuffix[static_cast<size_t>(t)];
}

std::span<const BillSlot> DetailSlots() {
  return kDetailSlots;
}

bool MonthExists(Database& db, std::string_view ym) {
  Statement s = db.Prepare("select 1 from tbZidMonth where f_ny=?");
  s.Bind(1, ym);
  // Any row means the month's tables exist, because EnsureMonthTables inserts the row only after
  // creating them.
  return s.Step();
}

void EnsureMonthTables(Database& db, std::string_view ym) {
  if (MonthExists(db, ym)) return;
  // Two stores of a new month's first bills would both make its tables.
  db.LockForWriting("months");
  if (MonthExists(db, ym)) return;
  std::string sql;
  // All eight tables' statements are concatenated and run in one ExecSchema call.
  for (int t = 0; t <= static_cast<int>(MonthTable::Stock); ++t)
    sql += CreateMonthTable(ym, static_cast<MonthTable>(t));
  db.ExecSchema(sql);
  // The month is recorded last, so MonthExists turns true only after every table of the month
  // exists.
  Statement s = db.Prepare("insert into tbZidMonth(f_ny) values(?)");
  s.Bind(1, ym).Run();
}

std::string SchemaColumnName(std::string_view name) {
  // Maps each lower-cased name to its declared spelling, and only for names that contain capitals:
  // "tbzidsetting" returns "tbZidSetting" and "f_csmc" returns "f_Csmc". Every word token counts,
  // so the type names written in capitals enter too; emplace keeps the first spelling met, and
  // unknown or all-lowercase names come back unchanged.
  static const std::map<std::string, std::string, std::less<>> names = [] {
    std::map<std::string, std::string, std::less<>> out;
    auto add = [&](const std::string& n) {
      std::string lower = n;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower != n) out.emplace(lower, n);
    };
    for (const Migration& m : Migrations())
      for (const Token& t : Tokenize(m.ddl, SqlEngine::kSqlite))
        if (t.kind == Tok::Word) add(t.text);
    for (int t = 0; t <= static_cast<int>(MonthTable::Stock); ++t)
      for (const ColumnDef& c : Columns(static_cast<MonthTable>(t))) add(c.name);
    return out;
  }();
  const auto it = names.find(name);
  return it == names.end() ? std::string(name) : it->second;
}

std::optional<ColKind> SchemaColumnKind(std::string_view name) {
  // A name declared with different kinds in different places maps to nullopt, which differs from a
  // name not found at all. Memo is folded into Text first, so TEXT and VARCHAR columns of the same
  // name do not conflict; keys go through LowerName both here and at the lookup.
  static const std::map<std::string, std::optional<ColKind>, std::less<>> kinds = [] {
    std::map<std::string, std::optional<ColKind>, std::less<>> out;
    auto add = [&](std::string_view n, ColKind k) {
      if (k == ColKind::Memo) k = ColKind::Text;
      const auto [it, added] = out.emplace(LowerName(n), k);
      if (!added && it->second != k) it->second.reset();
    };
    // In the DDL a column is a name followed by its type.
    for (const Migration& m : Migrations()) {
      const std::vector<Token> t = Tokenize(m.ddl, SqlEngine::kSqlite);
      const Token* column = nullptr;
      for (const Token& tok : t) {
        if (tok.kind == Tok::Space) continue;
        // A type counts only when the token right before it, skipping spaces, is a word: in "f_sl
        // REAL default 0", f_sl is recorded as Float. A "(" or a number in between clears column,
        // so table names and indexed column lists gain no kind.
        if (column && (IsWord(tok, "varchar") || IsWord(tok, "text")))
          add(column->text, ColKind::Text);
        else if (column && IsWord(tok, "integer"))
          add(column->text, ColKind::Int);
        else if (column && IsWord(tok, "real"))
          add(column->text, ColKind::Float);
        column = tok.kind == Tok::Word ? &tok : nullptr;
      }
    }
    for (int t = 0; t <= static_cast<int>(MonthTable::Stock); ++t)
      for (const ColumnDef& c : Columns(static_cast<MonthTable>(t))) add(c.name, c.kind);
    // CreateMonthTable writes f_djh and f_hh itself, outside Columns(), so they are added here by
    // hand.
    add("f_djh", ColKind::Text);
    add("f_hh", ColKind::Int);
    return out;
  }();
  const auto it = kinds.find(LowerName(name));
  return it == kinds.end() ? std::nullopt : it->second;
}

std::string ReadSetting(Database& db, std::string_view key) {
  Statement s = db.Prepare("select f_value from tbZidSetting where f_key=?");
  s.Bind(1, key);
  // A missing key gives an empty string, which the caller cannot tell apart from a stored empty
  // value.
  return s.Step() ? s.Text(0) : std::string();
}

void WriteSetting(Database& db, std::string_view key, std::string_view value) {
  // An upsert on the primary key f_key: a new key inserts a row, and an existing key only has its
  // f_value replaced.
  Statement s = db.Prepare(
      "insert into tbZidSetting(f_key, f_value) values(?, ?) on conflict(f_key) do update set "
      "f_value=excluded.f_value");
  s.Bind(1, key).Bind(2, value).Run();
}

}  // namespace zid::coord
