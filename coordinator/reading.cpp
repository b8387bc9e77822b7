#include "coordinator/reading.h"

#include <filesystem>
#include <fstream>

#include "coordinator/pg_db.h"
#include "coordinator/schema.h"
#include "coordinator/sqlite_db.h"
#include "platform/errors.h"

namespace zid::coord {
namespace {

// A WAL file (format bytes 18 and 19 are 2) that has no -wal file beside it: nobody is
// writing it and every page is in the file itself.
bool IsQuietWalFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char header[20] = {};
  if (!in.read(header, sizeof header)) return false;
  return header[18] == 2 && header[19] == 2 && !std::filesystem::exists(path + "-wal");
}

}  // namespace

std::unique_ptr<Database> OpenDatabaseForReading(const std::string& path, const ServerClock* clock,
                                                 const std::string& reader) {
  if (IsPostgresUrl(path)) {
    auto db = std::make_unique<PgDb>(path, PgDb::Access::kReadOnly);
    db->UseReader(reader);
    try {
      CheckSchemaIsCurrent(*db);
    } catch (const Error& e) {
      throw Error(db->Name() + ": " + e.what());
    }
    db->UseClock(clock);
    return db;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) throw Error("数据库文件 " + path + " 不存在");
  // A read-only connection to a quiet WAL file would leave -shm and -wal files behind (and
  // cannot make them in a folder it may not write): such a file is read as it lies.
  auto db = std::make_unique<SqliteDb>(
      path, IsQuietWalFile(path) ? SqliteDb::Access::kImmutable : SqliteDb::Access::kReadOnly);
  try {
    CheckSchemaIsCurrent(*db);
  } catch (const Error& e) {
    throw Error(path + ": " + e.what());
  }
  db->UseClock(clock);
  return db;
}

}  // namespace zid::coord
