/*
 * Text, pattern and date functions that reproduce SQL Server's results in C++. Every text function
 * decodes its UTF-8 input to code points with Decode, works on those with ASCII-only case folding,
 * and encodes the result back. A LIKE pattern is parsed once into Pieces, then either matched
 * directly by LikeMatch or turned into an anchored regular expression by LikeToRegex;
 * LikeWithoutEscape first rewrites an ESCAPE character into bracket classes, so neither of those
 * two has to handle escapes. Dates become day counts from the Unix epoch, or seconds, for
 * arithmetic, and CivilFromDays turns them back. DateAdd, DateDiff and DatePart compare only
 * against the canonical part names that CanonicalDatePart returns.
 */
#include "coordinator/sql_server_functions.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/number_text.h"

namespace zid::coord::sqlserver {
namespace {

// UTF-8 to code points, read as SQLite reads them (so our LIKE and SQLite's agree on any
// bytes): a lead byte takes the continuation bytes that follow, and what is no character
// becomes U+FFFD.
std::u32string Decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  // Bytes below 0xc0 pass through as code points of the same value, including a continuation byte
  // with no lead before it.
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0xc0) {
      out.push_back(b);
      continue;
    }
    // The count of leading one bits gives the lead's payload mask: 0xe4 has three ones, so it
    // keeps 0xe4 & 0x0f = 4.
    int ones = 0;
    while (ones < 7 && (b & (0x80 >> ones))) ++ones;
    char32_t c = b & (0xffu >> (ones + 1));
    // Every continuation byte that follows is taken, whatever the lead's count says, and each adds
    // six bits.
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80)
      c = (c << 6) + (static_cast<unsigned char>(s[i++]) & 0x3f);
    // A result below 0x80 from a multi-byte lead, a UTF-16 surrogate, or a code point ending in
    // FFFE or FFFF becomes U+FFFD.
    if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE) c = 0xFFFD;
    out.push_back(c);
  }
  return out;
}

// Writes c as one to four UTF-8 bytes, chosen by its size: 0xe9 is below 0x800 and gives the two
// bytes 0xc3 0xa9.
void Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xc0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xe0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
  } else {
    out.push_back(static_cast<char>(0xf0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
  }
}

std::string Encode(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) Append(out, c);
  return out;
}

// Folds only A to Z; every other code point, accented letters included, keeps its case, so all
// matching here is case-blind for ASCII letters only.
char32_t Fold(char32_t c) {
  return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// One element of a LIKE pattern.
struct Piece {
  // Any is a run of %, One is _, Class is a bracket expression and Char is one literal code point,
  // stored already folded.
  enum Kind { Any, One, Class, Char } kind;
  char32_t c = 0;
  bool negate = false;
  std::vector<std::pair<char32_t, char32_t>> ranges;  // of a class

  static Piece Of(Kind k, char32_t ch = 0) {
    Piece p;
    p.kind = k;
    p.c = ch;
    return p;
  }
};

std::vector<Piece> ParsePattern(std::u32string_view p) {
  std::vector<Piece> out;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '%') {
      // Adjacent % signs merge into one Any, so "a%%b" parses like "a%b" and LikeMatch keeps only
      // one return point for them.
      if (out.empty() || out.back().kind != Piece::Any) out.push_back(Piece::Of(Piece::Any));
    } else if (p[i] == '_') {
      out.push_back(Piece::Of(Piece::One));
    } else if (p[i] == '[' && p.find(']', i + 1) != std::u32string_view::npos) {
      Piece c = Piece::Of(Piece::Class);
      size_t j = i + 1;
      if (p[j] == '^') {
        c.negate = true;
        ++j;
      }
      const size_t end = p.find(']', j);
      if (end == std::u32string_view::npos) {  // "[^]" then nothing: the "^" was its content
        out.push_back(Piece::Of(Piece::Char, '['));
        continue;
      }
      for (size_t k = j; k < end; ++k) {
        // A "-" between two members makes a range, but not at either edge: in "[a-]" the "-"
        // reaches the "]", so the class holds "a" and "-".
        if (k + 2 < end && p[k + 1] == '-') {
          c.ranges.emplace_back(Fold(p[k]), Fold(p[k + 2]));
          k += 2;
        } else {
          c.ranges.emplace_back(Fold(p[k]), Fold(p[k]));
        }
      }
      out.push_back(std::move(c));
      i = end;
    } else {
      out.push_back(Piece::Of(Piece::Char, Fold(p[i])));
    }
  }
  return out;
}

// The caller passes c already folded and handles Any itself, so Any never matches one character
// here.
bool Matches(const Piece& piece, char32_t c) {
  switch (piece.kind) {
    case Piece::One: return true;
    case Piece::Char: return piece.c == c;
    case Piece::Class: {
      bool in = false;
      // An empty class, as in "[]", matches nothing, and its negated form "[^]" matches any
      // character.
      for (const auto& [lo, hi] : piece.ranges) in = in || (c >= lo && c <= hi);
      return in != piece.negate;
    }
    case Piece::Any: break;
  }
  return false;
}

void AppendRegexChar(std::string& out, char32_t c, bool inClass) {
  // Inside a class only the characters that act there are escaped; outside, every regex
  // metacharacter is.
  const std::u32string_view special = inClass ? U"\\]^-[" : U"\\^$.|?*+()[]{}";
  if (special.find(c) != std::u32string_view::npos) out.push_back('\\');
  Append(out, c);
}

// Days from the Unix epoch in the proleptic Gregorian calendar, with years starting in March so
// that leap days fall at a year's end. Tracing the epoch's first day: y = 1969, doy = 306, doe =
// 135080 and era 4 adds 584388; minus 719468 this gives 0.
std::int64_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return std::int64_t{era} * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil: day 0 gives the epoch's first day. Only year, month and day are
// set here.
DateTime CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<int>(z - era * 146097);
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  DateTime d;
  d.day = doy - (153 * mp + 2) / 5 + 1;
  d.month = mp < 10 ? mp + 3 : mp - 9;
  d.year = static_cast<int>(yoe + era * 400) + (d.month <= 2);
  return d;
}

// Gregorian leap years: divisible by 4, except centuries not divisible by 400. The month must be 1
// to 12.
int MonthDays(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

std::int64_t Days(const DateTime& d) {
  return DaysFromCivil(d.year, d.month, d.day);
}

// Seconds from the epoch, negative before it.
std::int64_t Seconds(const DateTime& d) {
  return Days(d) * 86400 + d.hour * 3600 + d.minute * 60 + d.second;
}

// Division that rounds toward negative infinity, so a time before the epoch lands on the earlier
// day: FloorDiv(-1, 86400) = -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Weekday, Sunday 1 to Saturday 7 (1970-01-04 was a Sunday).
int Weekday(const DateTime& d) {
  // Day 0, a Thursday, gives ((-3 % 7) + 7) % 7 + 1 = 5. The added 7 keeps days before the epoch
  // out of negative remainders.
  return static_cast<int>(((Days(d) - 3) % 7 + 7) % 7) + 1;
}

// Pads with leading zeros to at least width digits and never cuts a longer value: Pad(7, 2) is
// "07" and Pad(123, 2) is "123".
std::string Pad(std::int64_t v, int width) {
  std::string s = std::to_string(v);
  return std::string(s.size() < static_cast<size_t>(width) ? width - s.size() : 0, '0') + s;
}

// Reads `count` digits at `i` (fewer when `flexible` and a separator follows).
bool Digits(std::string_view s, size_t& i, int count, bool flexible, int& out) {
  out = 0;
  int n = 0;
  while (n < count && i < s.size() && s[i] >= '0' && s[i] <= '9') {
    out = out * 10 + (s[i] - '0');
    ++i, ++n;
  }
  // In flexible mode one digit is enough, which lets "3" stand for a month; otherwise exactly
  // count digits are needed.
  return n == count || (flexible && n > 0);
}

}  // namespace

bool LikeMatch(std::string_view value, std::string_view pattern) {
  const std::u32string v = Decode(value);
  const std::vector<Piece> p = ParsePattern(Decode(pattern));
  // One pass with a return point at the last %: each other piece matches one character.
  size_t vi = 0, pi = 0, starP = std::u32string::npos, starV = 0;
  // Each Any saves a return point at the piece after it. On a mismatch, the value position after
  // that point advances by one and matching resumes there. For "a%c" against "abc", the "c" first
  // fails on "b", is retried one character on, and matches.
  while (vi < v.size()) {
    if (pi < p.size() && p[pi].kind == Piece::Any) {
      starP = ++pi;
      starV = vi;
    } else if (pi < p.size() && Matches(p[pi], Fold(v[vi]))) {
      ++pi, ++vi;
    } else if (starP != std::u32string::npos) {
      pi = starP;
      vi = ++starV;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi].kind == Piece::Any) ++pi;
  return pi == p.size();
}

std::string LikeToRegex(std::string_view pattern) {
  std::string out = "^";
  for (const Piece& piece : ParsePattern(Decode(pattern))) {
    switch (piece.kind) {
      case Piece::Any: out += ".*"; break;
      case Piece::One: out += "."; break;
      case Piece::Char: AppendRegexChar(out, piece.c, false); break;
      case Piece::Class:
        // An empty class becomes a pattern that matches nothing ("(?!.).") or any character ("."),
        // the same as Matches.
        if (piece.ranges.empty()) {
          out += piece.negate ? "." : "(?!.).";
          break;
        }
        out += piece.negate ? "[^" : "[";
        for (const auto& [lo, hi] : piece.ranges) {
          AppendRegexChar(out, lo, true);
          if (hi != lo) {
            out += "-";
            AppendRegexChar(out, hi, true);
          }
        }
        out += "]";
        break;
    }
  }
  return out + "$";
}

// An escape must be exactly one code point, or the pattern comes back unchanged. With escape "!",
// the pattern "50!%" becomes "50[%]", a class holding only "%", so it matches a literal percent
// sign.
std::string LikeWithoutEscape(std::string_view pattern, std::string_view escape) {
  const std::u32string p = Decode(pattern), e = Decode(escape);
  if (e.size() != 1) return std::string(pattern);
  std::string out;
  for (size_t i = 0; i < p.size(); ++i) {
    // An escape character at the very end has nothing to escape and is kept as a literal.
    if (p[i] == e[0] && i + 1 < p.size()) {
      const char32_t c = p[++i];
      if (c == '%' || c == '_' || c == '[') {
        out += "[";
        Append(out, c);
        out += "]";
      } else {
        Append(out, c);
      }
    } else {
      Append(out, p[i]);
    }
  }
  return out;
}

// Returns a 1-based position counted in code points, matching ASCII letters in either case:
// CharIndex("b", "ABC", 1) is 2. An empty sub, no match, or a start past the end gives 0.
std::int64_t CharIndex(std::string_view sub, std::string_view s, std::int64_t start) {
  std::u32string a = Decode(sub), b = Decode(s);
  if (a.empty()) return 0;
  for (char32_t& c : a) c = Fold(c);
  for (char32_t& c : b) c = Fold(c);
  // A start of 1 or less searches from the beginning.
  const size_t from = start > 1 ? static_cast<size_t>(start - 1) : 0;
  if (from >= b.size()) return 0;
  const size_t at = b.find(a, from);
  return at == std::u32string::npos ? 0 : static_cast<std::int64_t>(at) + 1;
}

std::string Replace(std::string_view s, std::string_view from, std::string_view to) {
  const std::u32string text = Decode(s);
  std::u32string key = Decode(from), folded = text;
  if (key.empty()) return std::string(s);
  for (char32_t& c : key) c = Fold(c);
  for (char32_t& c : folded) c = Fold(c);
  const std::u32string with = Decode(to);
  std::u32string out;
  size_t i = 0;
  // The search runs on a folded copy, but the text is copied from the original, so unmatched text
  // keeps its case. Matches never overlap: Replace("aXa", "x", "y") is "aya".
  for (size_t at; (at = folded.find(key, i)) != std::u32string::npos; i = at + key.size())
    out.append(text, i, at - i).append(with);
  out.append(text, i);
  return Encode(out);
}

std::string Right(std::string_view s, std::int64_t n) {
  const std::u32string t = Decode(s);
  // Keeps the last n code points; a negative n keeps none.
  const size_t keep = std::min<size_t>(t.size(), static_cast<size_t>(std::max<std::int64_t>(n, 0)));
  return Encode(std::u32string_view(t).substr(t.size() - keep));
}

std::string Str(double x, std::int64_t length, std::int64_t decimals) {
  decimals = std::clamp<std::int64_t>(decimals, 0, 16);
  // Tries fewer decimals until the text fits, then right-aligns it with spaces: Str(123.456, 5, 2)
  // gives "123.46", which is six characters, then "123.5", which fits.
  for (std::int64_t d = decimals; d >= 0; --d) {
    const std::string s = FormatFixed(x, static_cast<int>(d));  // half away from zero
    if (static_cast<std::int64_t>(s.size()) <= length)
      return std::string(static_cast<size_t>(length) - s.size(), ' ') + s;
  }
  // Nothing fits even with no decimals: Str(123456, 3, 0) is "***", and a negative length gives an
  // empty string.
  return std::string(static_cast<size_t>(std::max<std::int64_t>(length, 0)), '*');
}

std::optional<DateTime> ParseDateTime(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  DateTime d;
  size_t i = 0;
  if (!Digits(s, i, 4, false, d.year)) return std::nullopt;
  // With a separator of "-", "/" or ".", month and day take one or two digits and must use the
  // same separator, as in "yyyy/m/d". Without one, the date must be the compact "yyyymmdd".
  if (i < s.size() && (s[i] == '-' || s[i] == '/' || s[i] == '.')) {
    const char sep = s[i++];
    if (!Digits(s, i, 2, true, d.month) || i >= s.size() || s[i++] != sep ||
        !Digits(s, i, 2, true, d.day))
      return std::nullopt;
  } else if (!Digits(s, i, 2, false, d.month) || !Digits(s, i, 2, false, d.day)) {
    return std::nullopt;
  }
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > MonthDays(d.year, d.month))
    return std::nullopt;
  // A date alone is accepted. Time fields are then left at DateTime's own defaults.
  if (i == s.size()) return d;
  if (s[i] != ' ' && s[i] != 'T') return std::nullopt;
  while (i < s.size() && (s[i] == ' ' || s[i] == 'T')) ++i;
  // One or more spaces or a "T" may separate the time. The hour takes one or two digits, while
  // minutes and seconds need exactly two.
  if (!Digits(s, i, 2, true, d.hour) || i >= s.size() || s[i++] != ':' ||
      !Digits(s, i, 2, false, d.minute))
    return std::nullopt;
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!Digits(s, i, 2, false, d.second)) return std::nullopt;
    if (i < s.size() && s[i] == '.') {  // fractions of a second are dropped
      ++i;
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    }
  }
  if (i != s.size() || d.hour > 23 || d.minute > 59 || d.second > 59) return std::nullopt;
  return d;
}

std::string FormatDate(const DateTime& d) {
  return Pad(d.year, 4) + "-" + Pad(d.month, 2) + "-" + Pad(d.day, 2);
}

std::string FormatDateTime(const DateTime& d) {
  return FormatDate(d) + " " + Pad(d.hour, 2) + ":" + Pad(d.minute, 2) + ":" + Pad(d.second, 2);
}

// Lower-cases the name with Fold and maps each accepted alias to the canonical name that the date
// functions test for; any other name gives nullopt.
std::optional<std::string> CanonicalDatePart(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kParts[] = {
      {"year", "year"},       {"yy", "year"},
      {"yyyy", "year"},       {"quarter", "quarter"},
      {"qq", "quarter"},      {"q", "quarter"},
      {"month", "month"},     {"mm", "month"},
      {"m", "month"},         {"dayofyear", "dayofyear"},
      {"dy", "dayofyear"},    {"y", "dayofyear"},
      {"day", "day"},         {"dd", "day"},
      {"d", "day"},           {"week", "week"},
      {"wk", "week"},         {"ww", "week"},
      {"weekday", "weekday"}, {"dw", "weekday"},
      {"w", "weekday"},       {"hour", "hour"},
      {"hh", "hour"},         {"minute", "minute"},
      {"mi", "minute"},       {"n", "minute"},
      {"second", "second"},   {"ss", "second"},
      {"s", "second"},
  };
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(Fold(static_cast<unsigned char>(c)));
  for (const auto& [alias, part] : kParts)
    if (alias == lower) return std::string(part);
  return std::nullopt;
}

std::optional<DateTime> DateAdd(std::string_view part, std::int64_t n, const DateTime& d) {
  auto months = [&](std::int64_t add) -> std::optional<DateTime> {
    const std::int64_t total = std::int64_t{d.year} * 12 + (d.month - 1) + add;
    // A total below 12 months would be year 0. The allowed years are 1 to 9999.
    if (total < 12 || total >= 10000 * 12) return std::nullopt;
    DateTime r = d;
    r.year = static_cast<int>(total / 12);
    r.month = static_cast<int>(total % 12) + 1;
    // A day that does not exist in the target month is clamped to its last day, so the 31st plus
    // one month lands on the 30th of a 30-day month.
    r.day = std::min(d.day, MonthDays(r.year, r.month));
    return r;
  };
  if (part == "year") return months(n * 12);
  if (part == "quarter") return months(n * 3);
  if (part == "month") return months(n);
  // Day, dayofyear and weekday all add whole days. The bound on n keeps n * unit and the sum with
  // Seconds(d) well inside int64.
  std::int64_t unit = 0;
  if (part == "day" || part == "dayofyear" || part == "weekday") unit = 86400;
  if (part == "week") unit = 7 * 86400;
  if (part == "hour") unit = 3600;
  if (part == "minute") unit = 60;
  if (part == "second") unit = 1;
  if (unit == 0 || n > 4'000'000'000'000 / unit || n < -4'000'000'000'000 / unit)
    return std::nullopt;
  const std::int64_t s = Seconds(d) + n * unit;
  // FloorDiv splits the seconds into a day and the time within it, including before the epoch.
  DateTime r = CivilFromDays(FloorDiv(s, 86400));
  const std::int64_t rest = s - FloorDiv(s, 86400) * 86400;
  r.hour = static_cast<int>(rest / 3600);
  r.minute = static_cast<int>(rest / 60 % 60);
  r.second = static_cast<int>(rest % 60);
  if (r.year < 1 || r.year > 9999) return std::nullopt;
  return r;
}

// Counts boundaries crossed, not time elapsed: from the last second of one year to the first of
// the next, year, month, day, hour, minute and second all give 1. The result is b minus a, and an
// unknown part gives nullopt.
std::optional<std::int64_t> DateDiff(std::string_view part, const DateTime& a, const DateTime& b) {
  if (part == "year") return b.year - a.year;
  if (part == "quarter") return (b.year * 4 + (b.month - 1) / 3) - (a.year * 4 + (a.month - 1) / 3);
  if (part == "month") return (b.year * 12 + b.month) - (a.year * 12 + a.month);
  if (part == "day" || part == "dayofyear" || part == "weekday") return Days(b) - Days(a);
  // Weeks: Sundays crossed (1970-01-04 was one).
  if (part == "week") return FloorDiv(Days(b) - 3, 7) - FloorDiv(Days(a) - 3, 7);
  if (part == "hour") return FloorDiv(Seconds(b), 3600) - FloorDiv(Seconds(a), 3600);
  if (part == "minute") return FloorDiv(Seconds(b), 60) - FloorDiv(Seconds(a), 60);
  if (part == "second") return Seconds(b) - Seconds(a);
  return std::nullopt;
}

std::optional<std::int64_t> DatePart(std::string_view part, const DateTime& d) {
  const std::int64_t dayOfYear = Days(d) - DaysFromCivil(d.year, 1, 1) + 1;
  if (part == "year") return d.year;
  if (part == "quarter") return (d.month - 1) / 3 + 1;
  if (part == "month") return d.month;
  if (part == "dayofyear") return dayOfYear;
  if (part == "day") return d.day;
  if (part == "weekday") return Weekday(d);
  // Weeks turn on Sundays: when Weekday(first) is 1, dayOfYear 7 gives (7 + 1 - 2) / 7 + 1 = 1,
  // and 8 gives 2.
  if (part == "week") {
    DateTime first;
    first.year = d.year;
    return (dayOfYear + Weekday(first) - 2) / 7 + 1;
  }
  if (part == "hour") return d.hour;
  if (part == "minute") return d.minute;
  if (part == "second") return d.second;
  return std::nullopt;
}

// Exactly the styles that FormatDateStyle has a case for.
bool IsDateStyle(int style) {
  for (int s : {8, 20, 21, 23, 101, 102, 103, 108, 111, 112, 120, 121})
    if (s == style) return true;
  return false;
}

std::string FormatDateStyle(const DateTime& d, int style) {
  const std::string y = Pad(d.year, 4), m = Pad(d.month, 2), day = Pad(d.day, 2);
  const std::string time = Pad(d.hour, 2) + ":" + Pad(d.minute, 2) + ":" + Pad(d.second, 2);
  switch (style) {
    case 8:
    case 108: return time;
    case 23: return y + "-" + m + "-" + day;
    case 101: return m + "/" + day + "/" + y;
    case 102: return y + "." + m + "." + day;
    case 103: return day + "/" + m + "/" + y;
    case 111: return y + "/" + m + "/" + day;
    case 112: return y + m + day;
    case 20:
    case 120: return y + "-" + m + "-" + day + " " + time;
    // Times keep no fractions (ParseDateTime drops them), so the styles with milliseconds always
    // print ".000".
    case 21:
    case 121: return y + "-" + m + "-" + day + " " + time + ".000";
    default: return FormatDateTime(d);
  }
}

// Accepts surrounding spaces, an optional sign, digits and at most one dot, with at least one
// digit. Exponents and inner spaces make it nullopt, so "1e3" and "." are refused.
std::optional<Number> ToNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // An empty or all-space text gives a default Number, not a failure.
  if (text.empty()) return Number{};
  size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
  size_t digits = 0, dots = 0;
  for (size_t k = i; k < text.size(); ++k) {
    if (text[k] >= '0' && text[k] <= '9')
      ++digits;
    else if (text[k] == '.')
      ++dots;
    else
      return std::nullopt;
  }
  if (digits == 0 || dots > 1) return std::nullopt;
  const std::string s(text);
  Number n;
  n.real = std::strtod(s.c_str(), nullptr);
  // The integer field is filled only when the text has no dot and at most 18 digits, which always
  // fits int64; "1.5" is marked as not whole. The real value is set in every case.
  if (dots == 0 && digits <= 18) {
    n.integer = std::strtoll(s.c_str(), nullptr, 10);
  } else {
    n.whole = false;
  }
  return n;
}

}  // namespace zid::coord::sqlserver
