// Macro expansion of execution-policy statements, as the server runs them before executing a
// bill. Input: template, date, operator, bill number and bill year-month, NUL-separated.
// Values go in quoted (their quotes doubled) and are never expanded again; the bill
// year-month, inserted bare, must be a year-month; the window's expansion gives the same.

#include <string>

#include "common/policy_macros.h"
#include "coordinator/bill_execute.h"
#include "coordinator/sqlite_db.h"
#include "fuzz_support.h"
#include "platform/dates.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zid;
  const auto parts = fuzz::Parts(fuzz::Text(data, size), 5);
  const std::string tmpl(parts[0]), date(parts[1]), op(parts[2]), no(parts[3]), ym(parts[4]);
  std::string server;
  try {
    server = coord::ExpandPolicyMacros(tmpl, date, op, no, ym);
  } catch (const Error&) {
    // A bill year-month that is none, or a year-month before year 1 for [preny].
    fuzz::Require(!IsYearMonthText(ym) || tmpl.find("[preny]") != std::string::npos,
                  "only a bad bill year-month or a year-month before year 1 is refused");
    return 0;
  }
  if (tmpl.find('[') == std::string::npos) fuzz::Require(server == tmpl, "no macro, no change");
  fuzz::Require(coord::ExpandPolicyMacros("[djh]", date, op, no, ym) == coord::SqlQuote(no),
                "the bill number goes in quoted");
  fuzz::Require(coord::ExpandPolicyMacros("[userid][currq]", date, op, no, ym) ==
                    coord::SqlQuote(op) + coord::SqlQuote(date),
                "values are never expanded again");
  if (IsDateText(date) && IsYearMonthText(ym)) {
    std::string window;
    try {
      window = SubstituteMacros(tmpl, date, op, no, ym);
    } catch (const ConvertError&) {
      return 0;  // a date whose year-month before cannot be named (year 1)
    }
    fuzz::Require(window == server, "the window and the server expand alike");
  }
  return 0;
}
