#include "coordinator/pg_guard.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>
#include <vector>

#include "coordinator/pg_tree_check.h"
#include "coordinator/private_tables.h"
#include "coordinator/query_guard.h"
#include "coordinator/sql_tokens.h"
#include "platform/errors.h"

namespace zid::coord {
namespace {

// Words of the grammar that a parenthesis may follow: keywords, the special forms that look
// like calls, and type names with a size (casts).
constexpr std::string_view kSyntaxWords[] = {
    "all",       "and",      "any",       "array",     "as",           "asymmetric", "at",
    "between",   "bit",      "both",      "by",        "case",         "cast",       "char",
    "character", "coalesce", "collate",   "cube",      "decimal",      "distinct",   "else",
    "escape",    "except",   "exists",    "extract",   "filter",       "first",      "float",
    "for",       "group",    "next",      "from",      "greatest",     "grouping",   "having",
    "ilike",     "in",       "intersect", "interval",  "is",           "join",       "lateral",
    "leading",   "least",    "like",      "limit",     "materialized", "nchar",      "not",
    "nullif",    "numeric",  "offset",    "on",        "only",         "or",         "over",
    "overlay",   "placing",  "position",  "recursive", "rollup",       "row",        "select",
    "sets",      "similar",  "some",      "substring", "symmetric",    "then",       "time",
    "timestamp", "to",       "trailing",  "trim",      "union",        "using",      "values",
    "varchar",   "varying",  "when",      "where",     "with",         "within",     "zone",
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The name a word or quoted name stands for.
std::string NameOf(const Token& t) {
  if (t.kind != Tok::QuotedName) return Lower(t.text);
  std::string name;
  for (size_t i = 1; i + 1 < t.text.size(); ++i) {
    name += t.text[i];
    if (t.text[i] == '"') ++i;  // a doubled quote
  }
  return name;
}

bool IsSyntaxWord(const std::string& w) {
  return std::find(std::begin(kSyntaxWords), std::end(kSyntaxWords), w) != std::end(kSyntaxWords);
}

class Checker {
 public:
  explicit Checker(std::string_view sql) : t_(Tokenize(sql, SqlEngine::kPostgres)) { FindCtes(); }

  std::string Run() {
    size_t first = Solid(0);
    if (first >= t_.size()) throw Error("查询语句为空");
    if (!(IsWord(t_[first], "select") || IsWord(t_[first], "with") || IsWord(t_[first], "values") ||
          t_[first].text == "("))
      throw Error(kOnlyQueriesText);
    size_t end = t_.size();
    for (size_t i = 0; i < t_.size(); ++i) {
      const Token& tok = t_[i];
      if (tok.text == ";" && tok.kind == Tok::Punct) {
        if (Solid(i + 1, true) < t_.size()) throw Error("一次只能执行一条查询语句");
        end = std::min(end, i);
        continue;
      }
      CheckForm(i);
      if (tok.kind == Tok::Word || tok.kind == Tok::QuotedName) CheckName(i);
    }
    std::string out;
    for (size_t i = 0; i < end; ++i) out += t_[i].text;
    return out;
  }

 private:
  // The next token from `i` that is no blank or comment (nor a semicolon, if asked).
  size_t Solid(size_t i, bool skipSemicolons = false) const {
    while (i < t_.size() && (t_[i].kind == Tok::Space || (skipSemicolons && t_[i].text == ";")))
      ++i;
    return i;
  }
  size_t Prev(size_t i) const {
    while (i > 0) {
      --i;
      if (t_[i].kind != Tok::Space) return i;
    }
    return t_.size();
  }

  // Literals and names whose extent the server reads otherwise than plain SQL.
  void CheckForm(size_t i) const {
    const Token& tok = t_[i];
    if (tok.kind == Tok::Word && tok.text[0] == '$') throw Error("查询中不能使用以 $ 开头的符号");
    const bool next = i + 1 < t_.size();
    if (IsWord(tok, "e") && next && t_[i + 1].kind == Tok::Literal)
      throw Error("查询中不能使用 E'...' 形式的文本");
    if (IsWord(tok, "u") && next && t_[i + 1].text == "&" && i + 2 < t_.size() &&
        t_[i + 2].kind == Tok::QuotedName)
      throw Error("查询中不能使用 U&\"...\" 形式的名字");
    if (IsWord(tok, "into")) throw Error(kOnlyQueriesText);
  }

  void CheckName(size_t i) const {
    const std::string name = NameOf(t_[i]);
    const size_t open = Solid(i + 1);
    const bool call = open < t_.size() && t_[open].text == "(";
    if (call && !Allowed(i, name)) throw Error("查询中不能使用函数 " + name);
    // The password hashes are the server's alone (the reader role may not read them either).
    if (name.starts_with("pg_") || name == "information_schema" || IsPrivateTable(name))
      throw Error("查询不能读取 " + Lower(name));
  }

  // A name before a parenthesis: a function of the list, a word of the grammar, a name
  // given columns after "as", or a common table expression's name with its columns.
  bool Allowed(size_t i, const std::string& name) const {
    if (IsAllowedPostgresFunction(name)) return true;
    if (t_[i].kind == Tok::Word && IsSyntaxWord(name)) return true;
    const size_t before = Prev(i);
    return (before < t_.size() && IsWord(t_[before], "as")) || ctes_.contains(i);
  }

  // The parenthesis that closes the one at `open`.
  size_t Close(size_t open) const {
    int depth = 0;
    for (size_t k = open; k < t_.size(); ++k) {
      if (t_[k].text == "(") ++depth;
      if (t_[k].text == ")" && --depth == 0) return k;
    }
    return t_.size();
  }

  // The names of the common table expressions that list their columns:
  // with [recursive] name [(columns)] as [[not] materialized] (body) [, name ...].
  void FindCtes() {
    for (size_t w = 0; w < t_.size(); ++w) {
      if (!IsWord(t_[w], "with")) continue;
      size_t i = Solid(w + 1);
      if (i < t_.size() && IsWord(t_[i], "recursive")) i = Solid(i + 1);
      while (i < t_.size() && (t_[i].kind == Tok::Word || t_[i].kind == Tok::QuotedName)) {
        size_t j = Solid(i + 1);
        if (j < t_.size() && t_[j].text == "(") {
          ctes_.insert(i);
          j = Solid(Close(j) + 1);
        }
        if (j >= t_.size() || !IsWord(t_[j], "as")) break;
        j = Solid(j + 1);
        if (j < t_.size() && IsWord(t_[j], "not")) j = Solid(j + 1);
        if (j < t_.size() && IsWord(t_[j], "materialized")) j = Solid(j + 1);
        if (j >= t_.size() || t_[j].text != "(") break;
        j = Solid(Close(j) + 1);
        if (j >= t_.size() || t_[j].text != ",") break;
        i = Solid(j + 1);
      }
    }
  }

  std::vector<Token> t_;
  std::set<size_t> ctes_;
};

}  // namespace

std::string CheckPostgresStatement(std::string_view sql) {
  std::string statement = Checker(sql).Run();
  CheckPostgresTree(statement);
  return statement;
}

}  // namespace zid::coord
