#pragma once
// Macros in the SQL texts of execution policies. The window and the server expand them with
// this one function, so a policy reads the same, or is refused the same, on both sides.

#include <string>
#include <string_view>

namespace zid {

// The template with "[currq]" -> 'date', "[userid]" -> 'user', "[preny]" -> the quoted
// year-month before the date's, "[curny]" -> the date's quoted year-month, "[djny]" -> the
// bill year-month unquoted (it is part of table names) and "[djh]" -> 'billNo'. Quotes inside
// values are doubled, and a value is never scanned for macros again. Raises ConvertError when
// a macro in use needs a year-month that the date or bill year-month does not give.
std::string SubstituteMacros(std::string_view sqlTemplate, std::string_view date,
                             std::string_view user, std::string_view billNo,
                             std::string_view billYm);

}  // namespace zid
