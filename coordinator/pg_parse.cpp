/*
 * Runs libpg_query on a NUL-terminated copy of the statement, copies out the tree or the error's
 * message and position, then frees the library's result.
 */
#include "coordinator/pg_parse.h"

#include <pg_query.h>

namespace zid::coord {

PgParse ParsePostgres(std::string_view sql) {
  const std::string text(sql);
  PgQueryParseResult r = pg_query_parse(text.c_str());
  PgParse out;
  if (r.error) {
    out.message = r.error->message ? r.error->message : "syntax error";
    out.position = r.error->cursorpos;
  } else {
    out.ok = true;
    out.tree = r.parse_tree ? r.parse_tree : "";
  }
  pg_query_free_parse_result(r);
  return out;
}

}  // namespace zid::coord
