#pragma once
// The database layout: a schema version with migrations for the fixed tables, and the
// tables of one year-month (bill headers, goods, lines and details, monthly stock), created
// the first time a month is used. Column lists of the bill tables are data, shared by the
// statements that store and load bills and by the packets that carry them.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data_packet.h"

namespace zid::coord {

class Database;

inline constexpr int kSchemaVersion = 5;

// Brings the database to kSchemaVersion (a new one gets the whole schema). Raises Error for
// a database made by a newer program or one that is not ours. The migrations are listed in
// schema.cpp.
void MigrateToCurrent(Database& db);
// For tests of the upgrade path: applies migrations up to `version` only.
void MigrateTo(Database& db, int version);
int SchemaVersion(Database& db);
// For opening without writing: raises Error unless the file is ours and of kSchemaVersion.
void CheckSchemaIsCurrent(Database& db);

enum class ColKind { Text, Memo, Int, Float };

struct ColumnDef {
  const char* name;
  ColKind kind;
  int size = 20;  // text columns: GBK bytes
};

FieldDef ToFieldDef(const ColumnDef& c);
std::vector<FieldDef> ToFieldDefs(std::span<const ColumnDef> cols);
// "VARCHAR(20) COLLATE NOCASE", "INTEGER", ...
std::string SqlType(const ColumnDef& c);

// The per-month tables. Bill tables hold f_djh and the line order f_hh before these columns.
enum class MonthTable { Header, Goods, Barcodes, Suppliers, Bundles, Lines, Attributes, Stock };

std::span<const ColumnDef> Columns(MonthTable t);
// "tb" + ym + "_spdj_zb" and so on; `ym` must be a year-month (checked by the caller).
std::string MonthTableName(std::string_view ym, MonthTable t);
// Creates the month's tables when missing and records the month.
void EnsureMonthTables(Database& db, std::string_view ym);
bool MonthExists(Database& db, std::string_view ym);

// The detail tables in bill array order: slot number and table.
struct BillSlot {
  int slot;
  MonthTable table;
};
std::span<const BillSlot> DetailSlots();

// A column's name as the schema writes it ("f_Csmc" for "f_csmc"), for engines that fold
// names to lower case.
std::string SchemaColumnName(std::string_view name);

// What a column of that name holds in every table that has it: Text (memos too), Int or
// Float; nothing for a name the schema does not know or that two tables type differently.
// The dialect rewriter reads "+" between two texts as concatenation by it.
std::optional<ColKind> SchemaColumnKind(std::string_view name);

// Settings of the installation kept outside tbSysMsg.
inline constexpr std::string_view kSettingToday = "today";
std::string ReadSetting(Database& db, std::string_view key);
void WriteSetting(Database& db, std::string_view key, std::string_view value);

}  // namespace zid::coord
