// Rows of an SQLite statement into packets: with the field types the caller gives, or typed
// from the declared column types and the values (client statements).

#include <sqlite3.h>

#include <cctype>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "coordinator/query_guard.h"
#include "coordinator/sqlite_db.h"
#include "platform/errors.h"
#include "platform/gbk.h"

namespace zid::coord {
namespace {

// The cells of one result column as read, compactly: a type per row and one 8-byte slot
// per row (the integer, the bits of the float, or the length of the text in `chars`).
struct ColumnCells {
  // One SQLite type code per row: INTEGER, FLOAT, TEXT, BLOB or NULL.
  std::vector<std::uint8_t> types;
  // For text and blob cells the slot holds a byte count, so texts are found in `chars` by summing
  // earlier counts in row order.
  std::vector<std::int64_t> slots;
  std::string chars;
};

// 9 bytes per cell: the type byte plus the slot.
constexpr std::int64_t kCellBytes = sizeof(std::uint8_t) + sizeof(std::int64_t);

// The field type a declared column type asks for, or nothing for an expression.
bool DeclaredField(const char* decl, FieldDef& f) {
  if (!decl) return false;
  std::string t;
  for (const char* p = decl; *p; ++p)
    t += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  // The checks run in this order, so "BIGINT" is Integer, "VARCHAR(50)" is Text of size 50, and
  // "VARCHAR(MAX)" parses as 0 and falls back to 20.
  if (t.find("INT") != std::string::npos) {
    f.type = FieldType::Integer;
  } else if (t.find("CHAR") != std::string::npos) {
    f.type = FieldType::Text;
    const size_t open = t.find('(');
    f.size = open == std::string::npos ? 20 : std::atoi(t.c_str() + open + 1);
    if (f.size <= 0) f.size = 20;
  } else if (t.find("TEXT") != std::string::npos || t.find("CLOB") != std::string::npos) {
    // Anything matching none of these patterns, such as "DATE" or "NUMERIC", is treated like an
    // expression and typed from its values.
    f.type = FieldType::Memo;
  } else if (t.find("REAL") != std::string::npos || t.find("FLOA") != std::string::npos ||
             t.find("DOUB") != std::string::npos) {
    f.type = FieldType::Float;
  } else {
    return false;
  }
  return true;
}

// Widens the field so that every value of its column fits without loss.
void FitValues(FieldDef& f, bool declared, const ColumnCells& cells) {
  bool anyText = false, anyFloat = false, anyInt = false, wide = false;
  size_t longest = 0, at = 0;
  for (size_t r = 0; r < cells.types.size(); ++r) {
    const std::int64_t slot = cells.slots[r];
    switch (cells.types[r]) {
      case SQLITE_TEXT:
      case SQLITE_BLOB: {
        const auto n = static_cast<size_t>(slot);
        anyText = true;
        // Text widths are measured with GbkLength. `at` walks `chars` in the same row order in
        // which CollectRows appended them.
        longest = std::max(longest, GbkLength(std::string_view(cells.chars).substr(at, n)));
        at += n;
        break;
      }
      case SQLITE_FLOAT: anyFloat = true; break;
      case SQLITE_INTEGER:
        anyInt = true;
        wide = wide || slot < std::numeric_limits<std::int32_t>::min() ||
               slot > std::numeric_limits<std::int32_t>::max();
        break;
      default: break;
    }
  }
  if (!declared) {
    // Without a declared type, any text wins over floats, and floats win over integers. A column
    // of only NULLs becomes Text.
    f.type = anyText    ? FieldType::Text
             : anyFloat ? FieldType::Float
             : anyInt   ? FieldType::Integer
                        : FieldType::Text;
    f.size = 20;
  } else if (anyText && !IsTextType(f.type)) {
    f.type = FieldType::Text;
    f.size = 20;
  } else if (anyFloat && IsIntegerType(f.type)) {
    f.type = FieldType::Float;
  }
  // An integer outside int32, such as 3000000000, makes an Integer field LargeInt.
  if (f.type == FieldType::Integer && wide) f.type = FieldType::LargeInt;
  if (f.type == FieldType::Text && static_cast<size_t>(f.size) < longest)
    f.size = static_cast<std::int32_t>(longest);
}

// Reads every row into `columns`, refusing a result past its bounds before it takes the
// memory.
void CollectRows(SqliteStatement& stmt, std::vector<ColumnCells>& columns,
                 const QueryLimits& bounds) {
  sqlite3_stmt* h = stmt.Handle();
  // With 3 columns each row counts 27 bytes before any text.
  const std::int64_t rowBytes = kCellBytes * static_cast<std::int64_t>(columns.size());
  std::int64_t rows = 0, bytes = 0;
  while (stmt.Step()) {
    // The row bound is checked before the row is stored, so the row past the limit is never read
    // into memory.
    if (++rows > bounds.rows) throw Error(TooManyRowsText(bounds));
    bytes += rowBytes;
    for (size_t c = 0; c < columns.size(); ++c) {
      ColumnCells& col = columns[c];
      const int i = static_cast<int>(c);
      const int type = sqlite3_column_type(h, i);
      std::int64_t slot = 0;
      if (type == SQLITE_INTEGER) {
        slot = stmt.Int(i);
      } else if (type == SQLITE_FLOAT) {
        const double d = stmt.Float(i);
        std::memcpy(&slot, &d, sizeof d);
      } else if (type != SQLITE_NULL) {
        const std::string_view text = stmt.TextView(i);
        bytes += static_cast<std::int64_t>(text.size());
        // Leaving the cell loop early leaves this row partly stored, but the check after the loop
        // throws at once.
        if (bytes > bounds.bytes) break;
        col.chars += text;
        slot = static_cast<std::int64_t>(text.size());
      }
      col.types.push_back(static_cast<std::uint8_t>(type));
      col.slots.push_back(slot);
    }
    if (bytes > bounds.bytes) throw Error(TooManyBytesText(bounds));
  }
}

}  // namespace

void SqliteStatement::AppendRows(PacketBuilder& out) {
  // The caller's field list, not the statement, decides the columns and their types; result
  // columns past the list are ignored.
  const auto& fields = out.Fields();
  const int n = static_cast<int>(fields.size());
  sqlite3_stmt* h = stmt_;
  while (Step()) {
    out.AddRow();
    for (int c = 0; c < n; ++c) {
      switch (fields[static_cast<size_t>(c)].type) {
        case FieldType::Text:
        case FieldType::Memo:
          // A null text comes back as a null pointer: no separate type check needed.
          if (const auto* p = sqlite3_column_text(h, c))
            out.SetText(c, std::string_view(reinterpret_cast<const char*>(p),
                                            static_cast<size_t>(sqlite3_column_bytes(h, c))));
          break;
        case FieldType::Integer:
        case FieldType::LargeInt:
          // A NULL leaves the cell unset rather than writing 0.
          if (sqlite3_column_type(h, c) != SQLITE_NULL) out.SetInt(c, sqlite3_column_int64(h, c));
          break;
        case FieldType::Float:
          if (sqlite3_column_type(h, c) != SQLITE_NULL)
            out.SetFloat(c, sqlite3_column_double(h, c));
          break;
      }
    }
  }
  // Resets the statement so it can be bound and run again. A failing Step has already reset it
  // before throwing.
  Reset();
}

PacketPtr SqliteStatement::ReadAll(const QueryLimits& bounds) {
  sqlite3_stmt* h = stmt_;
  const int cols = ColumnCount();
  // Rows are gathered before any field is typed, because FitValues needs every value of a column.
  std::vector<ColumnCells> columns(static_cast<size_t>(cols));
  CollectRows(*this, columns, bounds);
  std::vector<FieldDef> fields(static_cast<size_t>(cols));
  for (int c = 0; c < cols; ++c) {
    FieldDef& f = fields[static_cast<size_t>(c)];
    f.name = sqlite3_column_name(h, c);
    const bool declared = DeclaredField(sqlite3_column_decltype(h, c), f);
    FitValues(f, declared, columns[static_cast<size_t>(c)]);
  }
  // Every row pushes one entry into each column, so the first column's count is the row count;
  // with no columns there are no rows.
  const size_t rows = cols ? columns[0].types.size() : 0;
  PacketBuilder b(std::move(fields));
  b.Reserve(rows);
  // One running offset per column into its `chars`, advanced by each text's byte count.
  std::vector<size_t> at(static_cast<size_t>(cols), 0);
  for (size_t r = 0; r < rows; ++r) {
    b.AddRow();
    for (int c = 0; c < cols; ++c) {
      const ColumnCells& col = columns[static_cast<size_t>(c)];
      const std::int64_t slot = col.slots[r];
      switch (col.types[r]) {
        case SQLITE_INTEGER: b.SetInt(c, slot); break;
        case SQLITE_FLOAT: {
          double d = 0;
          std::memcpy(&d, &slot, sizeof d);
          b.SetFloat(c, d);
          break;
        }
        case SQLITE_NULL: break;
        // TEXT and BLOB cells both land here, and each is read back from `chars` by its stored
        // length.
        default: {
          size_t& pos = at[static_cast<size_t>(c)];
          b.SetText(c, std::string_view(col.chars).substr(pos, static_cast<size_t>(slot)));
          pos += static_cast<size_t>(slot);
          break;
        }
      }
    }
  }
  return b.Build();
}

}  // namespace zid::coord
