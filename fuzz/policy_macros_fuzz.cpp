// Macro expansion of execution-policy statements, which the window and the server share.
// Input: template, date, operator, bill number and bill year-month, NUL-separated.
// Values go in quoted (their quotes doubled) and are never expanded again; the bill
// year-month, inserted bare, must be a year-month.

#include <string>

#include "fuzz_support.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "protocol/policy_macros.h"
#include "protocol/sql_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zid;
  const auto parts = fuzz::Parts(fuzz::Text(data, size), 5);
  const std::string tmpl(parts[0]), date(parts[1]), op(parts[2]), no(parts[3]), ym(parts[4]);
  std::string out;
  try {
    out = SubstituteMacros(tmpl, date, op, no, ym);
  } catch (const ConvertError&) {
    // Only a year-month a macro in use needs and cannot have: a bad bill year-month for
    // [djny], a date without a year-month (or one before year 1) for [preny] and [curny].
    fuzz::Require(tmpl.find("[djny]") != std::string::npos ||
                      tmpl.find("[preny]") != std::string::npos ||
                      tmpl.find("[curny]") != std::string::npos,
                  "only a macro that needs a year-month refuses");
    return 0;
  }
  if (tmpl.find('[') == std::string::npos) fuzz::Require(out == tmpl, "no macro, no change");
  fuzz::Require(SubstituteMacros("[djh]", date, op, no, ym) == SqlQuoted(no),
                "the bill number goes in quoted");
  fuzz::Require(
      SubstituteMacros("[userid][currq]", date, op, no, ym) == SqlQuoted(op) + SqlQuoted(date),
      "values are never expanded again");
  if (tmpl.find("[djny]") != std::string::npos)
    fuzz::Require(IsYearMonthText(ym), "only a year-month goes in bare");
  return 0;
}
