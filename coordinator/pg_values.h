#pragma once
// Values as PostgreSQL's text format writes them: numbers to and from text, booleans as
// "t"/"f", and the escapes of COPY's text format.

#include <cstdint>
#include <string>
#include <string_view>

namespace zid::coord {

// An integer of a result: an integer's text, a boolean's "t"/"f", or a number with a
// fraction cut to its integer part (as SQLite reads one); 0 for anything else.
std::int64_t PgIntValue(std::string_view text);
// A double of a result ("Infinity" and "NaN" included), a boolean as 1 or 0; 0 for anything
// else.
double PgFloatValue(std::string_view text);
// The shortest text that reads back as exactly `value`.
std::string PgFloatText(double value);
// Appends `text` to a line of COPY's text format. Raises Error as CheckPgText does.
void AppendCopyText(std::string& line, std::string_view text);

// Raises Error unless `text` can be a value of a text column: PostgreSQL's texts hold valid
// UTF-8 without NUL bytes (libpq would also cut a parameter at its first NUL).
void CheckPgText(std::string_view text);

}  // namespace zid::coord
