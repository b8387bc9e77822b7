/*
 * Thin entry points: ReadAllRows forwards the bounds to the statement's implementation, and
 * RunReadOnlyQuery reads the limits again from settings on every call.
 */
#include "coordinator/query_service.h"

#include "coordinator/database.h"

namespace zid::coord {

PacketPtr ReadAllRows(Statement& stmt, const QueryLimits& bounds) {
  return stmt.Impl().ReadAll(bounds);
}

PacketPtr RunReadOnlyQuery(Database& db, std::string_view clientSql) {
  return db.RunClientQuery(clientSql, ReadQueryLimits(db));
}

}  // namespace zid::coord
