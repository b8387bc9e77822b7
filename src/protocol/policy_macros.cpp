/*
 * Expands the six macros of a policy's SQL text in one left-to-right pass. Each macro's value is
 * worked out at most once per call, and the text between macros is copied unchanged.
 */
#include "protocol/policy_macros.h"

#include <array>
#include <optional>

#include "platform/dates.h"
#include "platform/errors.h"
#include "protocol/sql_text.h"

namespace zid {
namespace {

// Each macro's index is its case in MacroValue: 0 is [currq] through 5 for [djh], which is handled
// by the default case.
constexpr std::array<std::string_view, 6> kMacros{"[currq]", "[userid]", "[preny]",
                                                  "[curny]", "[djny]",   "[djh]"};

struct MacroInputs {
  std::string_view date, user, billNo, billYm;
};

std::string MacroValue(std::size_t macro, const MacroInputs& in) {
  switch (macro) {
    case 0: return SqlQuoted(in.date);
    case 1: return SqlQuoted(in.user);
    // [preny] and [curny] take the date's first six characters as its year-month.
    case 2: return SqlQuoted(AddMonthsToYearMonth(in.date.substr(0, 6), -1));
    case 3: return SqlQuoted(in.date.substr(0, 6));
    case 4:
      // Unquoted because it names tables; anything but a year-month must not get in.
      if (!IsYearMonthText(in.billYm))
        throw ConvertError("'" + std::string(in.billYm) + "' 不是有效的单据年月");
      return std::string(in.billYm);
    default: return SqlQuoted(in.billNo);
  }
}

}  // namespace

std::string SubstituteMacros(std::string_view sqlTemplate, std::string_view date,
                             std::string_view user, std::string_view billNo,
                             std::string_view billYm) {
  const MacroInputs inputs{date, user, billNo, billYm};
  // Computed on first use, so a policy without [preny] does not depend on the date's form.
  std::array<std::optional<std::string>, kMacros.size()> values;
  std::string out;
  out.reserve(sqlTemplate.size());
  for (std::size_t pos = 0; pos < sqlTemplate.size();) {
    const auto open = sqlTemplate.find('[', pos);
    // When no '[' is left, open is npos and substr copies the rest of the template before the loop
    // ends.
    out.append(sqlTemplate.substr(pos, open - pos));
    if (open == std::string_view::npos) break;
    pos = open;
    std::size_t m = 0;
    while (m < kMacros.size() && !sqlTemplate.substr(pos).starts_with(kMacros[m])) ++m;
    // A '[' that starts no macro is copied, and the scan resumes one character later, so
    // "[x][djh]" still expands its [djh].
    if (m == kMacros.size()) {
      out += '[';
      ++pos;
      continue;
    }
    if (!values[m]) values[m] = MacroValue(m, inputs);
    out += *values[m];
    // Skipping past the macro in the template means substituted text is never scanned again.
    pos += kMacros[m].size();
  }
  return out;
}

}  // namespace zid
