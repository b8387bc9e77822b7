#pragma once
// Moving an installation from its SQLite file to PostgreSQL: every table, month tables
// included, copied into a database that holds none of our data yet (or whose data is
// replaced), in one transaction, so a failed move leaves the target as it was.

#include <cstdint>
#include <string>

namespace zid {

struct MigrationResult {
  int tables = 0;
  std::int64_t rows = 0;
};

// Copies the file `from` (of the current schema version) into the PostgreSQL database
// `to`. Refuses (zid::Error) a target that already holds our data unless `replace`, and a
// value the target cannot hold (naming table, row and column). The file is only read.
MigrationResult MigrateToPostgres(const std::string& from, const std::string& to, bool replace);

}  // namespace zid
