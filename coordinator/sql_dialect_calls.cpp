// The dialect rewriter's functions: SQL Server's text, date and conversion functions on
// either engine, with the letter case of a text result ignored in comparisons as SQL
// Server's case-insensitive collation does.

#include <cstdlib>

#include "coordinator/sql_rewriter.h"
#include "coordinator/sql_server_functions.h"
#include "platform/number_text.h"

namespace zid::coord {
namespace {

// Exact comparison; callers lower-case the name with LowerName first.
bool In(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (n == name) return true;
  return false;
}

// Type names of CAST and CONVERT, by what they become.
enum class Target { Text, Integer, Decimal, Float, Date, DateTime, Unsupported };

// Letter case is ignored, so "NVarChar" is Text; a name none of the lists holds, such as "bit", is
// Unsupported and refused by Cast and Convert.
Target TargetOf(std::string_view type) {
  const std::string t = LowerName(type);
  if (In(t, {"varchar", "nvarchar", "char", "nchar", "text", "ntext", "sysname"}))
    return Target::Text;
  if (In(t, {"int", "bigint", "smallint", "tinyint", "integer"})) return Target::Integer;
  if (In(t, {"decimal", "numeric", "money", "smallmoney"})) return Target::Decimal;
  if (In(t, {"float", "real"})) return Target::Float;
  if (t == "date") return Target::Date;
  if (In(t, {"datetime", "datetime2", "smalldatetime"})) return Target::DateTime;
  return Target::Unsupported;
}

// What a value is wrapped in to become `target` (a text of `length`, "max" for any).
std::pair<std::string, std::string> CastText(Target target, const std::string& length,
                                             const std::string& scale, bool pg_) {
  std::string pre, post;
  switch (target) {
    case Target::Text:
      // With "max" the value is only turned into text and made case-insensitive; otherwise it is
      // also cut to length, e.g. on SQLite cast(x as varchar(10)) becomes (zid_left(zid_text(x),
      // 10)) collate nocase.
      if (pg_) {
        pre = length == "max" ? "((" : "zid.zid_left((";
        post = length == "max" ? ")::text)::zid.citext" : ")::text, " + length + ")::zid.citext";
      } else {
        pre = length == "max" ? "(zid_text(" : "(zid_left(zid_text(";
        post = length == "max" ? ")) collate nocase" : "), " + length + ")) collate nocase";
      }
      break;
    case Target::Integer:
      // On PostgreSQL trunc drops the fraction before ::bigint, so 2.7 gives 2.
      pre = pg_ ? "trunc((" : "cast(";
      post = pg_ ? ")::double precision)::bigint" : " as integer)";
      break;
    case Target::Decimal:
      // Decimals are rounded to the scale and kept as floating point; with the default scale "0"
      // the value is rounded to a whole number.
      pre = pg_ ? "round((" : "round(cast(";
      post = pg_ ? ")::numeric, " + scale + ")::double precision" : " as real), " + scale + ")";
      break;
    case Target::Float:
      pre = pg_ ? "((" : "cast(";
      post = pg_ ? ")::double precision)" : " as real)";
      break;
    case Target::Date:
    case Target::DateTime: {
      const char* fn = target == Target::Date ? "todate" : "todatetime";
      pre = pg_ ? std::string("zid.") + fn + "((" : std::string("zid_") + fn + "(";
      post = pg_ ? ")::text)" : ")";
      break;
    }
    // Empty wrappers; Cast and Convert refuse this target before asking for them.
    case Target::Unsupported: break;
  }
  return {pre, post};
}

}  // namespace

// Judges the type of the value a call gives from the function's name, and for a few functions from
// their arguments or target type; anything else is Unknown.
Ty SqlRewriter::CallType(size_t name, size_t open) const {
  if (name == kNone || t_[name].kind != Tok::Word) return Ty::Unknown;
  const std::string f = LowerName(t_[name].text);
  if (In(f, {"left", "right", "upper", "lower", "ltrim", "rtrim", "trim", "substring", "substr",
             "replace", "reverse", "replicate", "space", "str", "char", "nchar", "concat"}))
    return Ty::Text;
  if (In(f, {"len",   "datalength", "charindex",  "count",   "sum",        "avg",
             "abs",   "round",      "floor",      "ceiling", "year",       "month",
             "day",   "datepart",   "datediff",   "ascii",   "unicode",    "sign",
             "power", "sqrt",       "row_number", "rank",    "dense_rank", "ntile"}))
    return Ty::Number;
  if (In(f, {"getdate", "dateadd"})) return Ty::DateTime;
  const std::vector<Span> args = Args(open);
  if (In(f, {"isnull", "coalesce", "max", "min", "nullif"}) && !args.empty()) {
    // The first argument whose type is not Null decides, e.g. isnull(null, 'x') is Text; all-null
    // arguments give Null.
    for (const Span& a : args) {
      const Ty t = ChainType(a);
      if (t != Ty::Null) return t;
    }
    return Ty::Null;
  }
  if (f == "cast" && !args.empty()) {
    for (size_t k = args[0].first; k != kNone && k <= args[0].last; k = Next(k)) {
      // Parenthesised groups are jumped over so that an "as" inside a nested cast does not decide
      // this one.
      if (IsText(k, "(") && close_[k] != kNone) k = close_[k];
      if (IsKw(k, "as")) {
        switch (TargetOf(Next(k) != kNone ? t_[Next(k)].text : "")) {
          case Target::Text: return Ty::Text;
          case Target::Date: return Ty::Date;
          case Target::DateTime: return Ty::DateTime;
          case Target::Unsupported: return Ty::Unknown;
          default: return Ty::Number;
        }
      }
    }
  }
  if (f == "convert" && !args.empty()) {
    // convert's first argument is the type name.
    switch (TargetOf(t_[args[0].first].text)) {
      case Target::Text: return Ty::Text;
      case Target::Date: return Ty::Date;
      case Target::DateTime: return Ty::DateTime;
      case Target::Unsupported: return Ty::Unknown;
      default: return Ty::Number;
    }
  }
  return Ty::Unknown;
}

// On PostgreSQL a text argument is passed as text, whatever it holds (SQL Server turns
// numbers into text for these functions).
void SqlRewriter::TextArg(Span arg) {
  if (pg_) Wrap(arg.first, arg.last, "(", ")::text");
}

// A text result compares ignoring letter case, as the columns do.
void SqlRewriter::CaseInsensitive(size_t close) {
  // Span 0 makes this the innermost edit after the closing parenthesis, so wrappers placed over
  // the whole call come after it.
  After(close, pg_ ? "::zid.citext" : " collate nocase", 0);
}

std::string SqlRewriter::DatePartLiteral(Span arg, std::string_view fn) const {
  const auto part =
      arg.first == arg.last ? sqlserver::CanonicalDatePart(t_[arg.first].text) : std::nullopt;
  // A part written as more than one token, or one CanonicalDatePart does not accept, is refused;
  // the accepted part is emitted quoted.
  if (!part) Refuse(std::string(fn) + " 的日期部分“" + Source(arg.first, arg.last) + "”");
  return "'" + *part + "'";
}

bool SqlRewriter::Call(size_t name) {
  const std::string f = LowerName(t_[name].text);
  // A schema-qualified call is left as written.
  if (IsText(Prev(name), ".")) return false;  // a function of some schema: as written
  const size_t open = Next(name), close = close_[open];
  // An unmatched "(" leaves the call untouched.
  if (close == kNone) return false;
  const std::vector<Span> args = Args(open);
  auto rename = [&](const char* sqlite, const char* postgres) {
    Set(name, pg_ ? postgres : sqlite);
  };
  // Bounds are inclusive: charindex with four arguments refuses with "参数个数不对（4 个）".
  auto want = [&](size_t lo, size_t hi) {
    if (args.size() < lo || args.size() > hi)
      Refuse(t_[name].text + " 的参数个数不对（" + std::to_string(args.size()) + " 个）");
  };
  if (f == "isnull") {
    want(2, 2);
    IsNull(name, open);
  } else if (f == "len") {
    want(1, 1);
    rename("len", "zid.len");
    TextArg(args[0]);
  } else if (f == "left" || f == "right") {
    want(2, 2);
    if (f == "left")
      rename("zid_left", "zid.zid_left");
    else
      rename("zid_right", "zid.right");
    TextArg(args[0]);
    CaseInsensitive(close);
  } else if (In(f, {"upper", "lower", "ltrim", "rtrim", "reverse"})) {
    want(1, 1);
    TextArg(args[0]);
    CaseInsensitive(close);
  } else if (f == "substring") {
    want(3, 3);
    // substring becomes substr on both engines.
    rename("substr", "substr");
    TextArg(args[0]);
    CaseInsensitive(close);
  } else if (f == "replace") {
    want(3, 3);
    rename("zid_replace", "zid.replace");
    for (const Span& a : args) TextArg(a);
    CaseInsensitive(close);
  } else if (f == "charindex") {
    want(2, 3);
    rename("zid_charindex", "zid.charindex");
    TextArg(args[0]);
    TextArg(args[1]);
  } else if (f == "replicate" || f == "space") {
    want(f == "space" ? 1 : 2, f == "space" ? 1 : 2);
    rename("zid_replicate", "zid.replicate");
    // space(n) becomes replicate(' ', n): the text ' ' is inserted right after the opening
    // parenthesis.
    if (f == "space")
      After(open, "' ', ", 0);
    else
      TextArg(args[0]);
    CaseInsensitive(close);
  } else if (f == "str") {
    want(1, 3);
    rename("zid_str", "zid.str");
    if (pg_) Wrap(args[0].first, args[0].last, "(", ")::double precision");
  } else if (f == "getdate") {
    want(0, 0);
    // On PostgreSQL the whole call becomes the server clock's time as a literal; on SQLite getdate
    // keeps its name.
    if (pg_) {
      Clear(name, close);
      Set(name, "'" + now_ + "'");
    }
  } else if (In(f, {"year", "month", "day"})) {
    want(1, 1);
    rename("zid_datepart", "zid.datepart");
    // year(d) becomes datepart('year', d), and the same for month and day.
    After(open, "'" + f + "', ", 0);
    TextArg(args[0]);
  } else if (In(f, {"datepart", "datediff", "dateadd"})) {
    DateFunction(name, open, f);
  } else if (f == "cast") {
    Cast(name);
  } else if (f == "convert") {
    Convert(name);
  } else {
    // Returning false lets Run try the word's other rules.
    return false;
  }
  // Marked done so that Run does not visit the name again.
  done_[name] = true;
  return true;
}

// datepart(part, d), datediff(part, a, b), dateadd(part, n, d): the part becomes a text.
void SqlRewriter::DateFunction(size_t name, size_t open, std::string_view fn) {
  const std::vector<Span> args = Args(open);
  // datepart takes two arguments, datediff and dateadd three.
  if (args.size() != (fn == "datepart" ? 2u : 3u))
    Refuse(std::string(fn) + " 的参数个数不对（" + std::to_string(args.size()) + " 个）");
  Set(args[0].first, DatePartLiteral(args[0], fn));
  Set(name, (pg_ ? "zid." : "zid_") + std::string(fn));
  // datediff passes both dates as text; datepart and dateadd only their last argument.
  if (fn == "datediff") TextArg(args[1]);
  TextArg(args.back());
}

// isnull(a, b) has the type of a: isnull(number, '') is 0, isnull(text, 0) is '0'.
void SqlRewriter::IsNull(size_t name, size_t open) {
  const std::vector<Span> args = Args(open);
  Set(name, pg_ ? "coalesce" : "ifnull");
  const Ty first = ChainType(args[0]), second = ChainType(args[1]);
  const Span b = args[1];
  const std::string& text = t_[b.first].text;
  // A literal here is a single token that ends in a quote.
  const bool literal = b.first == b.last && t_[b.first].kind == Tok::Literal && text.size() >= 2 &&
                       text.back() == '\'';
  // A text replacement for a number must read as a number: isnull(qty, ' 12 ') becomes ifnull(qty,
  // 12), and isnull(qty, '') becomes ifnull(qty, 0).
  if (first == Ty::Number && second == Ty::Text) {
    if (!literal) Refuse("ISNULL 的第一个参数是数字、第二个是文本");
    std::string v = t_[b.first].text.substr(1, t_[b.first].text.size() - 2);
    while (!v.empty() && v.front() == ' ') v.erase(v.begin());
    while (!v.empty() && v.back() == ' ') v.pop_back();
    if (v.empty()) v = "0";
    double number = 0;
    if (!TryParseFloat(v, number) || v.find_first_not_of("+-.0123456789eE") != std::string::npos)
      Refuse("ISNULL 的替代值 " + t_[b.first].text + " 不能转换为数字");
    Set(b.first, v);
  } else if (first == Ty::Text && second == Ty::Number) {
    // A number replacement for a text becomes a text: isnull(name, 0) becomes ifnull(name, '0');
    // any other expression is cast as text.
    if (literal || t_[b.first].kind == Tok::Number)
      Set(b.first, "'" + Source(b.first, b.last) + "'");
    else
      Wrap(b.first, b.last, "cast(", " as text)");
  }
  if (first == Ty::Text) CaseInsensitive(close_[open]);
}

// cast(x as type): texts cut to their length, dates read as SQL Server reads them.
void SqlRewriter::Cast(size_t name) {
  const size_t open = Next(name), close = close_[open];
  size_t as = kNone;
  for (size_t k = Next(open); k != kNone && k < close; k = Next(k)) {
    if (IsText(k, "(") && close_[k] != kNone) k = close_[k];
    // The last top-level "as" is kept, so the value may itself contain parenthesised casts.
    if (IsKw(k, "as")) as = k;
  }
  // A missing "as", or nothing before it, is refused.
  if (as == kNone || Next(open) == as) Refuse("CAST 缺少 AS 类型");
  const Span value{Next(open), Prev(as)};
  const size_t type = Next(as);
  const Target target = TargetOf(type != kNone ? t_[type].text : "");
  if (target == Target::Unsupported) Refuse("CAST 到类型 " + Source(type, Prev(close)));
  // Without a size the text length is 30 and the scale 0; a length is lower-cased so that "MAX"
  // matches "max".
  std::string length = "30", scale = "0";
  if (IsText(Next(type), "(")) {
    const std::vector<Span> size = Args(Next(type));
    if (!size.empty()) length = LowerName(Source(size[0].first, size[0].last));
    if (size.size() > 1) scale = Source(size[1].first, size[1].last);
  }
  Clear(name, open);
  // Only the value's tokens remain and the wrapper supplies the rest, e.g. on SQLite cast(q as
  // decimal(10,2)) becomes round(cast(q as real), 2).
  Clear(as, close);
  const auto [pre, post] = CastText(target, length, scale, pg_);
  Wrap(value.first, value.last, pre, post);
}

// convert(type, x [, style]): a cast, or a date written in one of SQL Server's styles.
void SqlRewriter::Convert(size_t name) {
  const size_t open = Next(name), close = close_[open];
  const std::vector<Span> args = Args(open);
  if (args.size() < 2 || args.size() > 3)
    Refuse("CONVERT 的参数个数不对（" + std::to_string(args.size()) + " 个）");
  const Ty value = ChainType(args[1]);
  const Target target = TargetOf(t_[args[0].first].text);
  if (target == Target::Unsupported)
    Refuse("CONVERT 到类型 " + Source(args[0].first, args[0].last));
  const bool dated = value == Ty::DateTime || value == Ty::Date;
  // The style path is taken only for a text target whose value is a date or of unknown type; an
  // unknown value is refused below once the style is known to be a date style.
  if (args.size() == 3 && target == Target::Text && (dated || value == Ty::Unknown)) {
    const Span s = args[2];
    // The style must be a single number token; anything else gives -1, which is refused.
    const int style = s.first == s.last && t_[s.first].kind == Tok::Number
                          ? std::atoi(t_[s.first].text.c_str())
                          : -1;
    if (!sqlserver::IsDateStyle(style)) Refuse("CONVERT 的日期样式 " + Source(s.first, s.last));
    if (!dated) Refuse("CONVERT 带样式时无法确定值是不是日期，请先 CAST 为 datetime");
    std::string length = "30";
    if (IsText(Next(args[0].first), "(")) {
      const std::vector<Span> size = Args(Next(args[0].first));
      if (!size.empty()) length = LowerName(Source(size[0].first, size[0].last));
    }
    // Everything but the value goes: "convert(type," before it and ", style)" after it.
    Clear(name, Prev(args[1].first));
    Clear(Next(args[1].last), close);
    const std::string styleText = std::to_string(style);
    // E.g. on PostgreSQL convert(varchar(10), d, 112) becomes
    // zid.zid_left(zid.datestyle((d)::text, 112), 10).
    if (pg_)
      Wrap(args[1].first, args[1].last,
           length == "max" ? "zid.datestyle((" : "zid.zid_left(zid.datestyle((",
           ")::text, " + styleText + (length == "max" ? ")" : "), " + length + ")"));
    else
      Wrap(args[1].first, args[1].last,
           length == "max" ? "zid_datestyle(" : "zid_left(zid_datestyle(",
           ", " + styleText + (length == "max" ? ")" : "), " + length + ")"));
    return;
  }
  // Without a style (or one that does not apply): as cast(x as type).
  std::string length = "30", scale = "0";
  if (IsText(Next(args[0].first), "(")) {
    const std::vector<Span> size = Args(Next(args[0].first));
    if (!size.empty()) length = LowerName(Source(size[0].first, size[0].last));
    if (size.size() > 1) scale = Source(size[1].first, size[1].last);
  }
  Clear(name, Prev(args[1].first));
  // This also clears a third argument, so a style given with a non-text target or a text or number
  // value is dropped.
  Clear(Next(args[1].last), close);
  const auto [pre, post] = CastText(target, length, scale, pg_);
  Wrap(args[1].first, args[1].last, pre, post);
}

}  // namespace zid::coord
