#include "coordinator/sql_dialect.h"

#include <algorithm>
#include <iterator>

#include "coordinator/sql_rewriter.h"
#include "coordinator/sql_server_functions.h"
#include "platform/errors.h"

namespace zid::coord {
namespace {

// The words that end an operand: clauses, connectives, join words.
constexpr std::string_view kKeywords[] = {
    "all",    "and",      "as",    "asc",   "between", "by",      "case",   "collate",   "cross",
    "desc",   "distinct", "else",  "end",   "escape",  "except",  "exists", "fetch",     "first",
    "for",    "from",     "full",  "group", "having",  "in",      "inner",  "intersect", "into",
    "is",     "join",     "left",  "like",  "limit",   "next",    "not",    "offset",    "on",
    "only",   "or",       "order", "outer", "over",    "percent", "right",  "row",       "rows",
    "select", "then",     "ties",  "top",   "union",   "values",  "when",   "where",     "with",
};

// Names the rewritten text calls, as the guards see them.
constexpr std::string_view kSqliteFunctions[] = {
    "getdate",        "len",          "regexp",        "zid_charindex", "zid_dateadd",
    "zid_datediff",   "zid_datepart", "zid_datestyle", "zid_left",      "zid_replace",
    "zid_replicate",  "zid_right",    "zid_str",       "zid_text",      "zid_todate",
    "zid_todatetime", "zid_tonumber",
};
constexpr std::string_view kPostgresFunctions[] = {
    "charindex", "dateadd",    "datediff",   "datepart",  "datestyle",
    "len",       "like_regex", "replace",    "replicate", "right",
    "str",       "todate",     "todatetime", "zid_left",  "tonumber",
};

std::string Quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

std::string Unquoted(std::string_view literal) {
  std::string out;
  for (size_t i = 1; i + 1 < literal.size(); ++i) {
    out += literal[i];
    if (literal[i] == '\'') ++i;
  }
  return out;
}

}  // namespace

SqlRewriter::SqlRewriter(std::string_view sql, SqlEngine engine, std::string_view now)
    : t_(Tokenize(sql, engine, true)), pg_(engine == SqlEngine::kPostgres), now_(now) {
  const size_t n = t_.size();
  out_.reserve(n);
  for (const Token& t : t_) out_.push_back(t.text);
  before_.resize(n);
  after_.resize(n);
  done_.assign(n, false);
  close_.assign(n, kNone);
  open_.assign(n, kNone);
  std::vector<size_t> open;
  for (size_t k = 0; k < n; ++k) {
    if (t_[k].kind != Tok::Punct) continue;
    if (t_[k].text == "(") {
      open.push_back(k);
    } else if (t_[k].text == ")" && !open.empty()) {
      close_[open.back()] = k;
      open_[k] = open.back();
      open.pop_back();
    }
  }
}

std::string SqlRewriter::Run() {
  for (size_t i = 0; i < t_.size(); ++i) {
    const Token& t = t_[i];
    if (done_[i] || t.kind == Tok::Space) continue;
    if (t.kind == Tok::QuotedName) {
      QuotedName(i);
    } else if (t.kind == Tok::Punct) {
      if (IsBinaryOp(i) && t.text != "&" && t.text != "|" && t.text != "^") Arithmetic(i);
      if (t.text == "=" || t.text == "<" || t.text == ">" || t.text == "!") Comparison(i);
    } else if (t.kind == Tok::Word) {
      const size_t next = Next(i);
      if (IsKw(i, "n") && i + 1 < t_.size() && t_[i + 1].kind == Tok::Literal) {
        Set(i, "");
      } else if (next != kNone && IsText(next, "(") && !IsKeyword(i) && Call(i)) {
      } else if (IsKw(i, "top")) {
        Top(i);
      } else if (IsKw(i, "offset")) {
        OffsetFetch(i);
      } else if (IsKw(i, "fetch")) {
        FetchFirst(i);
      } else if (IsKw(i, "like")) {
        Like(i);
      } else if (IsKw(i, "between")) {
        Between(i);
      } else if (!pg_ && IsKw(i, "regexp")) {
        Refuse("REGEXP（不是 SQL Server 的写法）");
      }
    }
  }
  // Outer wrappers first before a token, last after it.
  auto outerFirst = [](const Edit& a, const Edit& b) {
    return a.span != b.span ? a.span > b.span : a.order < b.order;
  };
  std::string out;
  for (size_t i = 0; i < t_.size(); ++i) {
    std::sort(before_[i].begin(), before_[i].end(), outerFirst);
    std::sort(after_[i].begin(), after_[i].end(), outerFirst);
    for (const Edit& e : before_[i]) out += e.text;
    out += out_[i];
    for (auto e = after_[i].rbegin(); e != after_[i].rend(); ++e) out += e->text;
  }
  return out;
}

size_t SqlRewriter::Next(size_t i) const {
  for (++i; i < t_.size(); ++i)
    if (t_[i].kind != Tok::Space) return i;
  return kNone;
}

size_t SqlRewriter::Prev(size_t i) const {
  while (i > 0 && i != kNone) {
    --i;
    if (t_[i].kind != Tok::Space) return i;
  }
  return kNone;
}

bool SqlRewriter::IsText(size_t i, std::string_view text) const {
  return i < t_.size() && t_[i].kind == Tok::Punct && t_[i].text == text;
}

bool SqlRewriter::IsKw(size_t i, std::string_view word) const {
  return i < t_.size() && IsWord(t_[i], word);
}

bool SqlRewriter::IsKeyword(size_t i) const {
  if (i >= t_.size() || t_[i].kind != Tok::Word) return false;
  const std::string w = LowerName(t_[i].text);
  if ((w == "left" || w == "right") && IsText(Next(i), "(")) return false;
  return std::find(std::begin(kKeywords), std::end(kKeywords), w) != std::end(kKeywords);
}

void SqlRewriter::Clear(size_t first, size_t last) {
  for (size_t k = first; k <= last && k < t_.size(); ++k) {
    out_[k].clear();
    done_[k] = true;
  }
}

void SqlRewriter::Before(size_t i, std::string text, size_t span) {
  before_[i].push_back({span, edits_++, std::move(text)});
}

void SqlRewriter::After(size_t i, std::string text, size_t span) {
  after_[i].push_back({span, edits_++, std::move(text)});
}

void SqlRewriter::Wrap(size_t first, size_t last, std::string before, std::string after) {
  const size_t span = last - first;
  if (!before.empty()) Before(first, std::move(before), span);
  if (!after.empty()) After(last, std::move(after), span);
}

void SqlRewriter::Refuse(const std::string& what) {
  throw Error(kUnsupportedSql + what);
}

std::string SqlRewriter::Source(size_t first, size_t last) const {
  std::string s;
  for (size_t k = first; k <= last && k < t_.size(); ++k) s += t_[k].text;
  return s;
}

// "top n", "top (n)": the words go, " limit n" closes the select they belong to, before any
// comment that ends its text. A select joined to others by union is wrapped so that its
// limit stays its own.
void SqlRewriter::Top(size_t i) {
  size_t select = Prev(i);
  if (IsKw(select, "distinct") || IsKw(select, "all")) select = Prev(select);
  if (!IsKw(select, "select")) return;  // a column called top
  size_t j = Next(i);
  const bool paren = IsText(j, "(");
  if (paren) j = Next(j);
  if (j == kNone || t_[j].kind != Tok::Number) Refuse("TOP 后只能是一个整数");
  size_t last = paren ? Next(j) : j;
  if (paren && !IsText(last, ")")) Refuse("TOP 后只能是一个整数");
  if (IsKw(Next(last), "percent")) Refuse("TOP … PERCENT");
  if (IsKw(Next(last), "with") && IsKw(Next(Next(last)), "ties")) Refuse("TOP … WITH TIES");
  const std::string count = t_[j].text;
  Clear(i, last);
  size_t end = ScopeEnd(last + 1);
  const size_t before = Prev(select);
  const bool afterSetOp = IsKw(before, "union") || IsKw(before, "all") || IsKw(before, "except") ||
                          IsKw(before, "intersect");
  const bool compound = afterSetOp || (end < t_.size() && t_[end].kind == Tok::Word);
  if (afterSetOp) {
    // The last select of a compound: its "order by" belongs to the whole.
    for (size_t k = Next(last); k != kNone && k < end; k = Next(k)) {
      if (IsText(k, "(") && close_[k] != kNone) k = close_[k];
      if (IsKw(k, "order")) {
        end = k;
        break;
      }
    }
  }
  const size_t tail = Prev(end);
  if (compound) {
    Wrap(select, tail, "select * from (", " limit " + count + ") zid_top");
  } else {
    After(tail, " limit " + count, tail - select);
  }
}

// SQLite has no "offset n rows [fetch next m rows only]": it becomes "limit m offset n".
void SqlRewriter::OffsetFetch(size_t i) {
  if (pg_) return;  // PostgreSQL reads it as it is
  const size_t n = Next(i);
  const size_t rows = Next(n);
  if (n == kNone || !(IsKw(rows, "rows") || IsKw(rows, "row"))) return;
  if (t_[n].kind != Tok::Number) Refuse("OFFSET 后只能是一个整数");
  std::string limit = "-1";
  size_t last = rows;
  const size_t fetch = Next(rows);
  if (IsKw(fetch, "fetch")) {
    const size_t m = Next(Next(fetch)), rows2 = Next(m), only = Next(rows2);
    if (!(IsKw(Next(fetch), "next") || IsKw(Next(fetch), "first")) || m == kNone ||
        t_[m].kind != Tok::Number || !(IsKw(rows2, "rows") || IsKw(rows2, "row")) ||
        !IsKw(only, "only"))
      Refuse("OFFSET … FETCH 的这种写法");
    limit = t_[m].text;
    last = only;
  }
  Clear(i, last);
  Set(i, "limit " + limit + " offset " + t_[n].text);
}

// "fetch first|next n row(s) only" without an offset: a limit.
void SqlRewriter::FetchFirst(size_t i) {
  const size_t first = Next(i);
  if (!(IsKw(first, "first") || IsKw(first, "next"))) return;
  const size_t n = Next(first);
  if (n == kNone || t_[n].kind != Tok::Number) return;
  const size_t rows = Next(n);
  if (!(IsKw(rows, "row") || IsKw(rows, "rows"))) return;
  const size_t only = Next(rows);
  if (!IsKw(only, "only")) return;
  const std::string count = t_[n].text;
  Clear(i, only);
  Set(i, "limit " + count);
}

// [name] and "name" on PostgreSQL: a quoted name in lower case, as its unquoted names are
// (SQL Server's names ignore letter case).
void SqlRewriter::QuotedName(size_t i) {
  if (!pg_) return;
  const std::string& text = t_[i].text;
  std::string name;
  if (text[0] == '[') {
    name = text.substr(1, text.size() - (text.back() == ']' ? 2 : 1));
  } else if (text[0] == '"') {
    for (size_t k = 1; k + 1 < text.size(); ++k) {
      name += text[k];
      if (text[k] == '"') ++k;
    }
  } else {
    return;
  }
  std::string out = "\"";
  for (char c : LowerName(name)) {
    out += c;
    if (c == '"') out += '"';
  }
  Set(i, out + "\"");
}

// LIKE with SQL Server's patterns: % _ [abc] [a-c] [^abc], no escape character unless one
// is given, letter case ignored. A literal pattern without a class keeps the engine's LIKE
// (SQLite's ignores case; PostgreSQL's ILIKE); otherwise SQLite calls our matcher through
// REGEXP and PostgreSQL matches a regular expression (~*).
void SqlRewriter::Like(size_t i) {
  const size_t notWord = IsKw(Prev(i), "not") ? Prev(i) : kNone;
  size_t p = Next(i);
  if (p == kNone) return;
  if (IsKw(p, "n") && p + 1 < t_.size() && t_[p + 1].kind == Tok::Literal) ++p;
  const Span pattern = ChainRight(Next(i));
  // An unterminated literal is left to the engine to refuse.
  const bool literal =
      t_[p].kind == Tok::Literal && pattern.last == p && Quoted(Unquoted(t_[p].text)) == t_[p].text;
  const size_t escapeWord = IsKw(Next(pattern.last), "escape") ? Next(pattern.last) : kNone;
  const size_t escape = escapeWord == kNone ? kNone : Next(escapeWord);
  if (escapeWord != kNone && (escape == kNone || t_[escape].kind != Tok::Literal))
    Refuse("LIKE … ESCAPE 后只能是一个字符的文字常量");
  // SQL Server matches a number by its text; PostgreSQL wants the text given.
  if (pg_) {
    const Span value = ChainLeft(notWord != kNone ? notWord : i);
    if (value.first != kNone && ChainType(value) == Ty::Number)
      Wrap(value.first, value.last, "(", ")::text");
  }
  if (literal) {
    std::string text = Unquoted(t_[p].text);
    if (escape != kNone) text = sqlserver::LikeWithoutEscape(text, Unquoted(t_[escape].text));
    const bool classes = text.find('[') != std::string::npos;
    if (!classes && escape == kNone) {
      if (pg_) {
        Set(i, "ilike");
        After(p, " escape ''", p - i);
      }
      return;
    }
    if (escape != kNone) Clear(escapeWord, escape);
    if (!classes) {
      Set(p, Quoted(text));
      if (pg_) {
        Set(i, "ilike");
        After(p, " escape ''", p - i);
      }
      return;
    }
    if (pg_) {
      if (notWord != kNone) Set(notWord, "");
      Set(i, notWord != kNone ? "!~*" : "~*");
      Set(p, Quoted(sqlserver::LikeToRegex(text)));
    } else {
      Set(i, "regexp");
      Set(p, Quoted(text));
    }
    return;
  }
  if (escape != kNone) Refuse("LIKE 的模式不是文字常量时不能带 ESCAPE");
  if (pg_) {
    if (notWord != kNone) Set(notWord, "");
    Set(i, notWord != kNone ? "!~*" : "~*");
    Wrap(pattern.first, pattern.last, "zid.like_regex((", ")::text)");
  } else {
    Set(i, "regexp");
  }
}

// The token before which the select that starts before `from` ends: the parenthesis that
// closes its group, a semicolon, a union (except, intersect) or the end of the text. Worked
// out for every token at once, from the right, so that nested subqueries cost no rescans.
size_t SqlRewriter::ScopeEnd(size_t from) {
  if (scopeEnds_.empty()) FindScopeEnds();
  return scopeEnds_[std::min(from, t_.size())];
}

void SqlRewriter::FindScopeEnds() {
  const size_t n = t_.size();
  scopeEnds_.assign(n + 1, n);
  for (size_t k = n; k-- > 0;) {
    if (IsText(k, ")") || IsText(k, ";") || IsKw(k, "union") || IsKw(k, "except") ||
        IsKw(k, "intersect"))
      scopeEnds_[k] = k;
    else if (IsText(k, "("))
      scopeEnds_[k] = close_[k] != kNone ? scopeEnds_[close_[k] + 1] : n;
    else
      scopeEnds_[k] = scopeEnds_[k + 1];
  }
}

std::string RewriteDialect(std::string_view sql) {
  return SqlRewriter(sql, SqlEngine::kSqlite, {}).Run();
}

std::string RewriteDialectForPostgres(std::string_view sql, std::string_view now) {
  return SqlRewriter(sql, SqlEngine::kPostgres, now).Run();
}

bool IsDialectFunction(std::string_view name, SqlEngine engine) {
  const std::string key = LowerName(name);
  if (engine == SqlEngine::kSqlite)
    return std::find(std::begin(kSqliteFunctions), std::end(kSqliteFunctions), key) !=
           std::end(kSqliteFunctions);
  return std::find(std::begin(kPostgresFunctions), std::end(kPostgresFunctions), key) !=
         std::end(kPostgresFunctions);
}

}  // namespace zid::coord
