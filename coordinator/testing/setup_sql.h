#pragma once
// Setting a database up for a case: raw statements on the file, past every service and check
// of the coordinator. For tests, benchmarks and the scenario runner's `sql` command only;
// no product program links it.

#include <string>

namespace zid {

// Runs setup statements (any SQL, writes included, in the engine's own dialect) directly on
// the file or PostgreSQL database. Throws zid::Error with the database's message.
void ExecuteSetupSql(const std::string& fileOrUrl, const std::string& sql);

}  // namespace zid
