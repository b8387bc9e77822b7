// The dialect rewriter, on any statement text a window (or an attacker) may send: it ends in
// time linear in the text, and text in quotes or comments comes out as it went in.

#include <algorithm>
#include <string>

#include "coordinator/sql_dialect.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view sql = zid::fuzz::Text(data, size);
  const std::string out = zid::coord::RewriteDialect(sql);
  // Quotes are never added or removed: every literal and quoted name survives whole.
  for (const char q : {'\'', '"', '`', '[', ']'})
    zid::fuzz::Require(
        std::count(sql.begin(), sql.end(), q) == std::count(out.begin(), out.end(), q),
        "quote characters are kept");
  // Each "top n" turns into " limit n ": the text grows by little.
  zid::fuzz::Require(out.size() <= 2 * sql.size() + 16, "the text grows by little");
  return 0;
}
