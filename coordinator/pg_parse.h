#pragma once
// PostgreSQL's own parser (libpg_query, the server's grammar and lexer compiled into a
// library): a statement's parse tree as JSON, read exactly as the server will read it. This
// is the only file that includes libpg_query: the library carries copies of a few functions
// that libpq exports too (pg_utf_mblen), so it is linked with its symbols kept inside.

#include <string>
#include <string_view>

namespace zid::coord {

struct PgParse {
  bool ok = false;
  std::string tree;     // the parse tree as JSON when ok
  std::string message;  // the parser's message when not ("syntax error at or near ...")
  int position = 0;     // where it stopped, counted in characters from 1 (0: unknown)
};

PgParse ParsePostgres(std::string_view sql);

}  // namespace zid::coord
