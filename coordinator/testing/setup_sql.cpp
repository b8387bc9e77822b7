/*
 * Opens the database at the path with a server clock and runs the given SQL directly on it.
 */
#include "coordinator/testing/setup_sql.h"

#include "coordinator/server.h"

namespace zid {

void ExecuteSetupSql(const std::string& path, const std::string& sql) {
  coord::ServerClock clock;
  auto db = coord::OpenDatabase(path, &clock);
  db->Exec(sql);
}

}  // namespace zid
