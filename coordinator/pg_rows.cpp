/*
 * Turns PostgreSQL results into packets. PgRowCollector maps each described column to a field
 * declared for a table of schema zid, found through PgDb::DeclaredField and its per-table cache,
 * or else to a type chosen from the column's type OID. Add stores rows column by column into one
 * byte buffer with end offsets and null flags, enforcing the row and byte bounds as it goes. Build
 * fits each field to the stored values and writes the packet.
 */
#include "coordinator/pg_rows.h"

#include <algorithm>
#include <limits>

#include "coordinator/pg_values.h"
#include "coordinator/schema.h"
#include "platform/gbk.h"

namespace zid::coord {
namespace {

// Type OIDs of pg_type that never change.
constexpr unsigned kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
                   kFloat8 = 701, kNumeric = 1700;

// A cell costs its type and an 8-byte slot, as in a packet.
constexpr std::int64_t kCellBytes = 9;

// Used only for columns without a declared field: booleans count as Integer, and any type not
// listed becomes Text.
FieldType TypeOfValues(unsigned type) {
  switch (type) {
    case kBool:
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid: return FieldType::Integer;
    case kFloat4:
    case kFloat8:
    case kNumeric: return FieldType::Float;
    default: return FieldType::Text;
  }
}

// A numeric's text is integral unless it has a point, an exponent, or the letters of Infinity or
// NaN: "12" is integral, while "1.50" and "NaN" are not.
bool IsIntegral(std::string_view v) {
  return v.find_first_of(".eEIN") == std::string_view::npos;
}

}  // namespace

PgRowCollector::PgRowCollector(PgDb& db, const PGresult* description, const QueryLimits& bounds)
    : columns_(static_cast<size_t>(PQnfields(description))), bounds_(bounds) {
  for (size_t c = 0; c < columns_.size(); ++c) {
    Column& col = columns_[c];
    const int i = static_cast<int>(c);
    col.type = PQftype(description, i);
    col.field.name = PQfname(description, i);
    FieldDef declared;
    const unsigned table = PQftable(description, i);
    // A table OID of 0 means the column is not a plain table column, such as an expression.
    if (table != 0 && db.DeclaredField(table, PQftablecol(description, i), declared)) {
      // Without an alias the column keeps its name as the schema writes it ("f_Csmc").
      if (EqualsIgnoreCase(declared.name, col.field.name)) col.field.name = declared.name;
      col.field.type = declared.type;
      col.field.size = declared.size;
      col.declared = true;
    } else {
      col.field.type = TypeOfValues(col.type);
      // Text starts at size 20, and Build widens it to the longest value.
      col.field.size = col.field.type == FieldType::Text ? 20 : 0;
    }
  }
}

void PgRowCollector::Add(const PGresult* r, int row) {
  // The row is counted before the check, so with a bound of 100 rows the 101st Add raises.
  if (++rows_ > bounds_.rows) throw Error(TooManyRowsText(bounds_));
  // Each cell costs 9 bytes plus the length of its value when not NULL: a row of three columns
  // holding "abc" and two NULLs counts 27 + 3 = 30.
  bytes_ += kCellBytes * static_cast<std::int64_t>(columns_.size());
  for (size_t c = 0; c < columns_.size(); ++c) {
    Column& col = columns_[c];
    const int i = static_cast<int>(c);
    const bool null = PQgetisnull(r, row, i) != 0;
    col.nulls.push_back(null ? 1 : 0);
    if (!null) {
      const auto n = static_cast<std::int64_t>(PQgetlength(r, row, i));
      bytes_ += n;
      if (bytes_ > bounds_.bytes) throw Error(TooManyBytesText(bounds_));
      col.chars.append(PQgetvalue(r, row, i), static_cast<size_t>(n));
    }
    // Ends are cumulative and a NULL adds an empty span, so value r of a column is
    // chars[ends[r-1], ends[r]), with 0 before row 0.
    col.ends.push_back(static_cast<std::uint32_t>(col.chars.size()));
  }
}

PacketPtr PgRowCollector::Build() {
  const size_t rows = static_cast<size_t>(rows_);
  std::vector<FieldDef> fields;
  for (Column& col : columns_) {
    // Fit the field to its values: the longest text, integers past 32 bits, a numeric
    // expression that holds only integers.
    size_t longest = 0, from = 0;
    bool wide = false, integral = true;
    for (size_t r = 0; r < rows; ++r) {
      const std::string_view v(col.chars.data() + from, col.ends[r] - from);
      from = col.ends[r];
      if (col.nulls[r]) continue;
      if (col.field.type == FieldType::Text) longest = std::max(longest, GbkLength(v));
      if (col.field.type == FieldType::Integer) {
        const std::int64_t n = PgIntValue(v);
        wide = wide || n < std::numeric_limits<std::int32_t>::min() ||
               n > std::numeric_limits<std::int32_t>::max();
      }
      if (col.type == kNumeric) integral = integral && IsIntegral(v);
    }
    // An undeclared numeric column whose values are all integral becomes Integer and is checked
    // for width again, so "3000000000" ends as LargeInt. A declared field keeps its type, and with
    // no rows the column stays Float.
    if (!col.declared && col.type == kNumeric && integral && rows > 0) {
      col.field.type = FieldType::Integer;
      for (size_t r = 0, f = 0; r < rows; f = col.ends[r], ++r)
        if (!col.nulls[r]) {
          const std::int64_t n = PgIntValue({col.chars.data() + f, col.ends[r] - f});
          wide = wide || n < std::numeric_limits<std::int32_t>::min() ||
                 n > std::numeric_limits<std::int32_t>::max();
        }
    }
    if (col.field.type == FieldType::Integer && wide) col.field.type = FieldType::LargeInt;
    // A declared text field only grows: size 10 with a longest GBK length of 12 becomes 12.
    if (col.field.type == FieldType::Text && static_cast<size_t>(col.field.size) < longest)
      col.field.size = static_cast<std::int32_t>(longest);
    fields.push_back(col.field);
  }
  PacketBuilder b(std::move(fields));
  b.Reserve(rows);
  std::vector<size_t> at(columns_.size(), 0);
  for (size_t r = 0; r < rows; ++r) {
    b.AddRow();
    for (size_t c = 0; c < columns_.size(); ++c) {
      const Column& col = columns_[c];
      const std::string_view v(col.chars.data() + at[c], col.ends[r] - at[c]);
      at[c] = col.ends[r];
      if (col.nulls[r]) continue;
      const int i = static_cast<int>(c);
      switch (b.Fields()[c].type) {
        case FieldType::Integer:
        case FieldType::LargeInt: b.SetInt(i, PgIntValue(v)); break;
        case FieldType::Float: b.SetFloat(i, PgFloatValue(v)); break;
        default: b.SetText(i, v); break;
      }
    }
  }
  return b.Build();
}

void PgStatement::AppendRows(PacketBuilder& out) {
  if (!result_) Run();
  const PGresult* r = result_.get();
  const auto& fields = out.Fields();
  // Only columns present in both the packet's fields and the result are filled; the others are
  // left unset.
  const int n = std::min(static_cast<int>(fields.size()), PQnfields(r));
  out.Reserve(out.RowCount() + static_cast<size_t>(rows_ - row_ - 1));
  // Reads every row after row_ up to rows_.
  for (int row = row_ + 1; row < rows_; ++row) {
    out.AddRow();
    for (int c = 0; c < n; ++c) {
      if (PQgetisnull(r, row, c)) continue;
      const std::string_view v(PQgetvalue(r, row, c), static_cast<size_t>(PQgetlength(r, row, c)));
      switch (fields[static_cast<size_t>(c)].type) {
        case FieldType::Text:
        case FieldType::Memo: out.SetText(c, v); break;
        case FieldType::Integer:
        case FieldType::LargeInt: out.SetInt(c, PgIntValue(v)); break;
        case FieldType::Float: out.SetFloat(c, PgFloatValue(v)); break;
      }
    }
  }
  Reset();
}

PacketPtr PgStatement::ReadAll(const QueryLimits& bounds) {
  if (!result_) Run();
  PgRowCollector rows(db_, result_.get(), bounds);
  for (int row = row_ + 1; row < rows_; ++row) rows.Add(result_.get(), row);
  Reset();
  return rows.Build();
}

bool PgDb::DeclaredField(unsigned table, int col, FieldDef& out) {
  // ourTables_ records, per table OID, whether the table lies in schema zid; declared_ holds that
  // table's columns keyed by attribute number.
  auto known = ourTables_.find(table);
  if (known == ourTables_.end()) {
    // Every column of the table at once: a statement reads several.
    Statement s = Prepare(
        "select a.attnum, a.attname, t.typname from pg_attribute a join pg_type t on "
        "t.oid=a.atttypid join pg_class c on c.oid=a.attrelid where a.attrelid=?::oid and "
        "a.attnum>0 and not a.attisdropped and c.relnamespace='zid'::regnamespace");
    s.Bind(1, static_cast<std::int64_t>(table));
    bool any = false;
    while (s.Step()) {
      any = true;
      const std::string type = s.Text(2);
      FieldDef f{SchemaColumnName(s.TextView(1)), FieldType::Text, 20};
      // A zid_vc type carries its size in its name, e.g. zid_vc40 gives Text of size 40; any type
      // not matched stays Text of size 20.
      if (type.starts_with("zid_vc"))
        f.size = static_cast<std::int32_t>(PgIntValue(std::string_view(type).substr(6)));
      else if (type == "citext" || type == "text")
        f = {f.name, FieldType::Memo, 0};
      else if (type == "int8" || type == "int4" || type == "int2")
        f = {f.name, FieldType::Integer, 0};
      else if (type == "float8" || type == "float4" || type == "numeric")
        f = {f.name, FieldType::Float, 0};
      declared_[{table, static_cast<int>(s.Int(0))}] = f;
    }
    // A table outside zid returns no rows and is cached as false, so later calls skip the query.
    known = ourTables_.emplace(table, any).first;
  }
  if (!known->second) return false;
  const auto it = declared_.find({table, col});
  if (it == declared_.end()) return false;
  out = it->second;
  return true;
}

}  // namespace zid::coord
