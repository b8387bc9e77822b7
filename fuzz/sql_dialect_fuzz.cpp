// The dialect rewriter, on any statement text a window (or an attacker) may send: it ends in
// time linear in the text, refuses only with its own named refusal, and the text it gives
// grows by a bounded factor.

#include <string>

#include "coordinator/sql_dialect.h"
#include "fuzz_support.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view sql = zid::fuzz::Text(data, size);
  for (const bool postgres : {false, true}) {
    try {
      const std::string out =
          postgres ? zid::coord::RewriteDialectForPostgres(sql, "2024-01-15 09:30:00")
                   : zid::coord::RewriteDialect(sql);
      // Wrappers (limits, casts, case-insensitive results) add a few words per token.
      zid::fuzz::Require(out.size() <= 12 * sql.size() + 64, "the text grows by little");
    } catch (const zid::Error& e) {
      zid::fuzz::Require(std::string_view(e.what()).starts_with(zid::coord::kUnsupportedSql),
                         "a refusal names what is not supported");
    }
  }
  return 0;
}
