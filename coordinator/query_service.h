#pragma once
// QueryData and OpenRecordset: statements from the windows, rewritten from their dialect
// and run only when they read. Anything that writes, changes the schema, attaches files,
// controls transactions or sets pragmas is refused before it runs.

#include <string_view>

#include "platform/data_packet.h"

namespace zid::coord {

class SqliteDb;
class Statement;

// The rows of one read-only statement. Raises Error with the database's message (or ours,
// for a refused statement); the database is never changed.
PacketPtr RunReadOnlyQuery(SqliteDb& db, std::string_view clientSql);

// The rows of a statement we prepared ourselves, with field types taken from the declared
// column types and the values.
PacketPtr ReadAllRows(Statement& stmt);

}  // namespace zid::coord
