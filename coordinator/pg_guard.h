#pragma once
// PostgreSQL's side of the client statements' guard, before a statement reaches the server.
// A quick look at the tokens refuses the obvious early (functions off the allow-list, names
// of the server's own catalogs, forms the windows never write: E'...', $-quoting, U&"...");
// then the server's own parser decides (pg_tree_check.h). The server adds a read-only
// transaction on a connection of the reader role, that role's rights and the time limit
// (RunClientQuery).

#include <string>
#include <string_view>

namespace zid::coord {

// The statement without trailing semicolons; raises Error with the refusal.
std::string CheckPostgresStatement(std::string_view sql);

// Functions a client statement on PostgreSQL may call (letter case ignored; the list is
// pg_functions.cpp).
bool IsAllowedPostgresFunction(std::string_view name);
// Functions of pg_catalog that the grammar writes for its own special forms.
bool IsPostgresSyntaxFunction(std::string_view name);

}  // namespace zid::coord
