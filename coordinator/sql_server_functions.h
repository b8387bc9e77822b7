#pragma once
// SQL Server's meaning of the text, date and LIKE functions the windows' statements call,
// written once: SQLite registers these (sqlite_functions.cpp), the dialect rewriter turns
// LIKE patterns into PostgreSQL's regular expressions with them, and the PostgreSQL
// functions of schema zid (pg_sql_server_functions.cpp) follow the same rules.
//
// Letter case is ignored for A-Z only, as both engines fold case. Dates are texts:
// "YYYY-MM-DD HH:MM:SS" for a date and time (what getdate() gives), "YYYY-MM-DD" for a date;
// a date given as text may also be "YYYYMMDD" (the schema's date columns), with "-", "/" or
// "." between the parts, and a time after a blank or "T".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zid::coord::sqlserver {

// `value LIKE pattern`: % any run, _ one character, [abc], [a-c], [^abc]; a "[" without
// its "]" is itself. Characters, not bytes, of UTF-8 texts.
bool LikeMatch(std::string_view value, std::string_view pattern);
// The same pattern as an anchored regular expression (PostgreSQL's advanced ones), for ~*.
std::string LikeToRegex(std::string_view pattern);
// A pattern with an escape character, as one without: the escaped character becomes [c].
std::string LikeWithoutEscape(std::string_view pattern, std::string_view escape);

// charindex(sub, s, start): 1-based, 0 when absent; letter case ignored.
std::int64_t CharIndex(std::string_view sub, std::string_view s, std::int64_t start);
// replace(s, from, to), letter case ignored in `from`.
std::string Replace(std::string_view s, std::string_view from, std::string_view to);
// right(s, n): the last n characters.
std::string Right(std::string_view s, std::int64_t n);
// str(x, length, decimals): right-aligned in `length`, "*" repeated when it does not fit.
std::string Str(double x, std::int64_t length, std::int64_t decimals);

// A text read as SQL Server reads it when it is compared with a number: blanks around it
// ignored, an empty text 0, else a decimal number with an optional sign; nullopt for any
// other text (SQL Server fails the statement there).
struct Number {
  bool whole = true;
  std::int64_t integer = 0;
  double real = 0;
};
std::optional<Number> ToNumber(std::string_view text);

struct DateTime {
  int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
std::optional<DateTime> ParseDateTime(std::string_view text);
std::string FormatDateTime(const DateTime& d);  // "YYYY-MM-DD HH:MM:SS"
std::string FormatDate(const DateTime& d);      // "YYYY-MM-DD"

// Date parts by their canonical names: year quarter month dayofyear day week weekday hour
// minute second. The SQL Server abbreviations (yy, yyyy, mm, dd, wk, dw, hh, mi, ss ...)
// map to these; nullopt for anything else.
std::optional<std::string> CanonicalDatePart(std::string_view name);
// dateadd, datediff (boundaries crossed) and datepart with a canonical part; weeks start
// on Sunday. nullopt when the part does not apply (dateadd of weekday ...).
std::optional<DateTime> DateAdd(std::string_view part, std::int64_t n, const DateTime& d);
std::optional<std::int64_t> DateDiff(std::string_view part, const DateTime& a, const DateTime& b);
std::optional<std::int64_t> DatePart(std::string_view part, const DateTime& d);

// convert(varchar, date, style) for the styles supported (IsDateStyle).
bool IsDateStyle(int style);
std::string FormatDateStyle(const DateTime& d, int style);

// The same functions on PostgreSQL, created in schema zid by the schema's migrations.
const std::string& PostgresFunctions();

}  // namespace zid::coord::sqlserver
