#pragma once
// PostgreSQL's side of the client statements' guard, before a statement reaches the server:
// one statement that reads (select, with, values), calling only functions of an allow-list,
// naming nothing of the server's own catalogs (pg_*, information_schema), and written only
// in forms whose extent this check reads as the server does (no E'...' strings, no
// $-quoting, no U&"..." names). The server adds a read-only transaction, the reader role's
// rights and the time limit (RunClientQuery).

#include <string>
#include <string_view>

namespace zid::coord {

// The statement without trailing semicolons; raises Error with the refusal.
std::string CheckPostgresStatement(std::string_view sql);

// Functions a client statement on PostgreSQL may call (letter case ignored).
bool IsAllowedPostgresFunction(std::string_view name);

}  // namespace zid::coord
