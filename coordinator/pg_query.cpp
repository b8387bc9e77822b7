// Client statements on PostgreSQL: rewritten from the windows' dialect, checked
// (pg_guard.h), then declared as a cursor inside a read-only transaction on a connection of
// the reader role (never the owner's: a session whose user is the owner could become it
// again) with a statement time limit, and read one row at a time, so that a result past its
// bounds is refused before it takes the memory. An execution's policies run there too, and
// see what is committed: the bill they check was stored before.

#include <string>

#include "coordinator/pg_db.h"
#include "coordinator/pg_guard.h"
#include "coordinator/pg_rows.h"
#include "coordinator/server_clock.h"
#include "coordinator/sql_dialect.h"
#include "platform/utf8.h"

namespace zid::coord {
namespace {

constexpr const char* kCursor = "declare zid_query no scroll cursor for ";

// Reads FETCH ALL in single-row mode. Stops the server (and drains what it sent) when the
// rows run past the bounds.
PacketPtr FetchRows(PgDb& db, const QueryLimits& limits) {
  PGconn* conn = db.Handle();
  // The columns first: their declared types are looked up before the rows come.
  const PgResult description(PQdescribePortal(conn, "zid_query"));
  db.Check(description.get(), "describe");
  PgRowCollector rows(db, description.get(), limits);
  const std::string fetch = "fetch all from zid_query";
  if (!PQsendQuery(conn, fetch.c_str()) || !PQsetSingleRowMode(conn)) db.Check(nullptr, fetch);
  PgResult failed;
  std::string refusal;
  while (PGresult* raw = PQgetResult(conn)) {
    PgResult r(raw);
    const ExecStatusType status = PQresultStatus(raw);
    if (!refusal.empty()) continue;  // draining after a cancel
    if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
      try {
        for (int i = 0; i < PQntuples(raw); ++i) rows.Add(raw, i);
      } catch (const Error& e) {
        refusal = e.what();
        if (PGcancel* cancel = PQgetCancel(conn)) {
          char buf[256];
          PQcancel(cancel, buf, sizeof buf);
          PQfreeCancel(cancel);
        }
      }
    } else if (!failed) {
      failed = std::move(r);
    }
  }
  if (!refusal.empty()) {
    // The cancel may reach the server after the rows ended and stop whatever comes next:
    // this session goes, the next statement gets a fresh one.
    db.Restart();
    throw Error(refusal);
  }
  if (failed) db.Check(failed.get(), fetch);
  return rows.Build();
}

}  // namespace

PacketPtr PgDb::RunClientQuery(std::string_view clientSql, const QueryLimits& limits) {
  if (clientSql.find('\0') != std::string_view::npos) throw Error(kNulByteText);
  if (!IsValidUtf8(clientSql)) throw Error("查询语句不是有效的 UTF-8 文本");
  const std::string now = clock_ ? clock_->IsoDateTime() : ServerClock().IsoDateTime();
  const std::string sql = CheckPostgresStatement(RewriteDialectForPostgres(clientSql, now));
  return isReader_ ? RunAsReader(sql, limits) : Reader().RunAsReader(sql, limits);
}

PacketPtr PgDb::RunAsReader(std::string_view sql, const QueryLimits& limits) {
  Begin(TxKind::kRead);
  try {
    Exec("set local statement_timeout to " + std::to_string(limits.seconds * 1000));
    const std::string declare = kCursor + std::string(sql);
    const PgResult r(
        PQexecParams(conn_, declare.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0));
    try {
      Check(r.get(), declare);
    } catch (const PgError& e) {
      // A data-changing WITH, SELECT ... FOR UPDATE: not a read.
      if (e.State() == "0A000" || e.State() == "25006") throw Error(kOnlyQueriesText);
      throw;
    }
    PacketPtr rows;
    try {
      rows = FetchRows(*this, limits);
    } catch (const PgError& e) {
      if (e.State() == "57014") throw Error(TimeLimitText(limits.seconds));
      if (e.State() == "25006") throw Error(kOnlyQueriesText);
      throw;
    }
    Rollback();
    return rows;
  } catch (...) {
    Rollback();
    throw;
  }
}

}  // namespace zid::coord
