// Opening the storage a file name or a PostgreSQL URL names.

#include <filesystem>

#include "coordinator/pg_db.h"
#include "coordinator/reading.h"
#include "coordinator/schema.h"
#include "coordinator/server.h"
#include "coordinator/sqlite_db.h"

namespace zid::coord {

bool IsPostgresUrl(std::string_view fileOrUrl) {
  return fileOrUrl.starts_with("postgresql://") || fileOrUrl.starts_with("postgres://");
}

std::unique_ptr<Database> OpenDatabase(const std::string& target, const ServerClock* clock,
                                       const std::string& reader) {
  if (IsPostgresUrl(target)) {
    auto pg = std::make_unique<PgDb>(target);
    pg->UseReader(reader);
    MigrateToCurrent(*pg);
    pg->GrantReader();
    pg->UseClock(clock);
    return pg;
  }
  std::unique_ptr<Database> db = std::make_unique<SqliteDb>(target);
  // WAL lets readers and the writer overlap; mapping the file spares a system call per page
  // read.
  db->Exec(
      "pragma journal_mode=wal; pragma synchronous=normal; pragma mmap_size=268435456; "
      "pragma cache_size=-32768");
  MigrateToCurrent(*db);
  db->UseClock(clock);
  return db;
}

std::unique_ptr<Database> OpenEmptyDatabase(const std::string& target, const ServerClock* clock) {
  if (IsPostgresUrl(target)) {
    PgDb(target).Exec("drop schema if exists zid cascade");
  } else {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      std::error_code ec;
      std::filesystem::remove(target + suffix, ec);
      if (ec) throw Error("不能删除旧文件 " + target + suffix + ": " + ec.message());
    }
  }
  return OpenDatabase(target, clock);
}

std::unique_ptr<Database> OpenQueryConnection(const std::string& target, const ServerClock* clock,
                                              const std::string& reader) {
  std::unique_ptr<Database> db;
  if (IsPostgresUrl(target))
    db = std::make_unique<PgDb>(target, PgDb::AsReader{reader});
  else
    db = std::make_unique<SqliteDb>(target, SqliteDb::Access::kReadOnly);
  db->UseClock(clock);
  return db;
}

}  // namespace zid::coord
