#pragma once
// Opening a database only to read it, as the reading commands of zid-coordinator do: the
// file is never created, migrated, switched to another journal mode or otherwise written,
// so a user who may only read it can query it. A PostgreSQL database is opened with every
// transaction read-only.

#include <memory>
#include <string>

#include "platform/coor_disp.h"
#include "platform/dispatch.h"

namespace zid {

// A coordinator whose every operation reads; services that would write fail. Raises
// zid::Error for a missing file, a database that is not ours, or one of an older or newer
// schema version (only a read-write open upgrades a database).
ComPtr<ICoorDisp> OpenEmbeddedCoordinatorForReading(const std::string& target);

namespace coord {

class Database;
class ServerClock;

// The connection behind it, with our SQL functions registered; same refusals.
std::unique_ptr<Database> OpenDatabaseForReading(const std::string& target,
                                                 const ServerClock* clock,
                                                 const std::string& reader = "zid_reader");

}  // namespace coord
}  // namespace zid
