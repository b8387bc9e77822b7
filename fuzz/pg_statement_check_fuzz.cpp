// The statement check on PostgreSQL, fed what the dialect rewriter makes of any text a window
// (or an attacker) may send: it refuses with a message or passes, never fails otherwise, and
// what it passes it passes again unchanged (the text that runs is the text it read).

#include <string>

#include "coordinator/pg_guard.h"
#include "coordinator/sql_dialect.h"
#include "fuzz_support.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view sql = zid::fuzz::Text(data, size);
  const std::string rewritten = zid::coord::RewriteDialectForPostgres(sql, "2024-01-15 10:30:00");
  std::string passed;
  try {
    passed = zid::coord::CheckPostgresStatement(rewritten);
  } catch (const zid::Error&) {
    return 0;
  }
  std::string again;
  try {
    again = zid::coord::CheckPostgresStatement(passed);
  } catch (const zid::Error&) {
    zid::fuzz::Require(false, "a statement that passed passes again");
  }
  zid::fuzz::Require(again == passed, "the text that passed is what runs");
  return 0;
}
