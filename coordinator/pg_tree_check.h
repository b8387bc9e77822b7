#pragma once
// The statement check that decides on PostgreSQL: the statement as the server's own parser
// reads it (pg_parse.h), walked node by node. Exactly one statement, a SELECT (WITH and
// VALUES included, every WITH body a SELECT), no INTO, no locking clause; every function
// call on the allow-list (pg_guard.h) or one of our schema "zid"; every relation one of
// schema zid that is not private (private_tables.h) and no system catalog.

#include <string_view>

namespace zid::coord {

// Raises Error with the refusal, or with the parser's message for a statement it cannot read.
void CheckPostgresTree(std::string_view sql);

}  // namespace zid::coord
