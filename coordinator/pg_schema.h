#pragma once
// What the schema needs on PostgreSQL beyond the shared DDL: our schema "zid" with citext,
// text domains that keep a column's declared size, the functions the windows' statements
// call, comparisons that treat text as SQLite does, and the read-only role's grants.

#include <string>
#include <string_view>
#include <vector>

namespace zid::coord {

// Objects of schema version 1 on PostgreSQL: len(), zid_left(), round(double, int), and
// comparisons of text with numbers (as text, as SQLite compares a text column with a
// number) and with plain text (letter case ignored).
const std::string& PostgresVersion1();

// DDL written with SQLite's type names in PostgreSQL's: VARCHAR(n) COLLATE NOCASE becomes
// the domain zid_vc<n> (citext of byte order), TEXT COLLATE NOCASE citext, INTEGER bigint
// (INTEGER primary key an identity), REAL double precision. `sizes` gets the text sizes
// used, `tables` the tables created (for the reader role's grants).
std::string TranslateDdl(std::string_view ddl, std::vector<int>& sizes,
                         std::vector<std::string>& tables);

}  // namespace zid::coord
