#pragma once
// QueryData and OpenRecordset: statements from the windows, rewritten from their dialect
// and run only when they read (Database::RunClientQuery). Anything that writes, changes the
// schema, attaches files, controls transactions or changes settings is refused.

#include <cstdint>
#include <string_view>

#include "coordinator/query_guard.h"
#include "platform/data_packet.h"

namespace zid::coord {

class Database;
class Statement;

inline constexpr QueryLimits kUnbounded{0, INT64_MAX, INT64_MAX};

// The rows of one read-only statement, within the limits of ReadQueryLimits. Raises Error
// with the database's message (or ours, for a refused, stopped or oversize statement); the
// database is never changed.
PacketPtr RunReadOnlyQuery(Database& db, std::string_view clientSql);

// The rows of a statement, with field types taken from the declared column types and the
// values. A result past `bounds` raises Error before it takes the memory; the statements we
// prepare ourselves read a bounded number of rows and pass no bounds.
PacketPtr ReadAllRows(Statement& stmt, const QueryLimits& bounds = kUnbounded);

}  // namespace zid::coord
