#pragma once
// Before a server serves a PostgreSQL database: the reader role that client statements log
// in as must own nothing, be able to become nobody else and reach nothing beyond the data.

#include <string>

namespace zid::coord {

// Raises Error naming every fault found (the role is missing or cannot log in, is
// superuser, may create roles or bypass row security, is the owner or a member of it or of a
// pg_* role, may read a private table, execute a function that reaches outside the data,
// make temporary tables, or owns objects).
void CheckPostgresReader(const std::string& url, const std::string& reader);

}  // namespace zid::coord
