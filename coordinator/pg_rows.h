#pragma once
// Rows of a PostgreSQL result into a packet typed as SQLite's would be: a column of one of
// our tables takes its declared type and size (and its name as our schema writes it), an
// expression the type of its values; a text field is widened to its longest value. Rows
// may come in one result or one by one (single-row mode); a result past its bounds is
// refused as the rows arrive.

#include <cstdint>
#include <string>
#include <vector>

#include "coordinator/pg_db.h"
#include "coordinator/query_guard.h"

namespace zid::coord {

class PgRowCollector {
 public:
  // `description`: a result with the statement's columns.
  PgRowCollector(PgDb& db, const PGresult* description, const QueryLimits& bounds);

  // Keeps row `row` of `r`; raises Error when the rows or bytes pass the bounds.
  void Add(const PGresult* r, int row);
  PacketPtr Build();

 private:
  struct Column {
    FieldDef field;
    bool declared = false;
    unsigned type = 0;  // the value's type
    std::string chars;  // every value's text, one after the other
    std::vector<std::uint32_t> ends;
    std::vector<char> nulls;
  };

  std::vector<Column> columns_;
  QueryLimits bounds_;
  std::int64_t rows_ = 0, bytes_ = 0;
};

}  // namespace zid::coord
