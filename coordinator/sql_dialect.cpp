#include "coordinator/sql_dialect.h"

#include <map>
#include <vector>

#include "coordinator/sql_tokens.h"

namespace zid::coord {
namespace {

bool Is(const Token& t, std::string_view word) {
  return IsWord(t, word);
}

class Rewriter {
 public:
  Rewriter(std::string_view sql, SqlEngine engine, std::string_view now)
      : toks_(Tokenize(sql, engine)), pg_(engine == SqlEngine::kPostgres), now_(now) {}

  std::string Run() {
    for (size_t i = 0; i < toks_.size(); ++i) {
      Token& t = toks_[i];
      if (t.kind != Tok::Word) continue;
      if (Is(t, "isnull") && NextIs(i, "(")) {
        t.text = pg_ ? "coalesce" : "ifnull";
      } else if (pg_ && Is(t, "getdate") && NextIs(i, "(")) {
        RewriteGetDate(i);
      } else if (pg_ && (Is(t, "like") || Is(t, "ilike"))) {
        NoLikeEscape(i);
      } else if (Is(t, "left") && NextIs(i, "(")) {
        t.text = "zid_left";
      } else if (Is(t, "n") && i + 1 < toks_.size() && toks_[i + 1].kind == Tok::Literal) {
        t.text.clear();
      } else if (Is(t, "top") && AfterSelect(i)) {
        RewriteTop(i);
      } else if (Is(t, "fetch")) {
        RewriteFetchFirst(i);
      }
    }
    std::string out;
    for (size_t i = 0; i < toks_.size(); ++i) {
      if (auto it = inserts_.find(i); it != inserts_.end()) out += it->second;
      out += toks_[i].text;
    }
    if (auto it = inserts_.find(toks_.size()); it != inserts_.end()) out += it->second;
    return out;
  }

 private:
  size_t NextSolid(size_t i) const {
    ++i;
    while (i < toks_.size() && toks_[i].kind == Tok::Space) ++i;
    return i;
  }
  size_t PrevSolid(size_t i) const {
    while (i > 0) {
      --i;
      if (toks_[i].kind != Tok::Space) return i;
    }
    return toks_.size();
  }
  bool NextIs(size_t i, std::string_view text) const {
    const size_t j = NextSolid(i);
    return j < toks_.size() && toks_[j].text == text;
  }
  bool AfterSelect(size_t i) const {
    size_t p = PrevSolid(i);
    if (p < toks_.size() && (Is(toks_[p], "distinct") || Is(toks_[p], "all"))) p = PrevSolid(p);
    return p < toks_.size() && Is(toks_[p], "select");
  }

  // "top n" or "top (n)": the tokens go, and " limit n" closes the select they belong to.
  void RewriteTop(size_t i) {
    size_t j = NextSolid(i);
    bool paren = false;
    if (j < toks_.size() && toks_[j].text == "(") {
      paren = true;
      j = NextSolid(j);
    }
    if (j >= toks_.size() || toks_[j].kind != Tok::Number) return;
    const std::string count = toks_[j].text;
    size_t last = j;
    if (paren) {
      last = NextSolid(j);
      if (last >= toks_.size() || toks_[last].text != ")") return;
    }
    for (size_t k = i; k <= last; ++k) toks_[k].text.clear();
    inserts_[ScopeEnd(last + 1)] += " limit " + count + " ";
  }

  // getdate(): the server clock's "YYYY-MM-DD HH:MM:SS", as a literal.
  void RewriteGetDate(size_t i) {
    const size_t open = NextSolid(i), close = NextSolid(open);
    if (close >= toks_.size() || toks_[close].text != ")") return;
    for (size_t k = i; k <= close; ++k) toks_[k].text.clear();
    toks_[i].text = "'" + now_ + "'";
  }

  // A LIKE pattern given as a literal keeps its backslashes as they are, as in SQL Server
  // and SQLite (PostgreSQL would take them for escapes).
  void NoLikeEscape(size_t i) {
    size_t p = NextSolid(i);
    if (p < toks_.size() && Is(toks_[p], "n")) p = NextSolid(p);
    if (p >= toks_.size() || toks_[p].kind != Tok::Literal) return;
    const size_t after = NextSolid(p);
    if (after < toks_.size() && Is(toks_[after], "escape")) return;
    inserts_[p + 1] += " escape ''";
  }

  // DB2 "fetch first n row(s) only".
  void RewriteFetchFirst(size_t i) {
    const size_t first = NextSolid(i);
    if (first >= toks_.size() || !Is(toks_[first], "first")) return;
    const size_t n = NextSolid(first);
    if (n >= toks_.size() || toks_[n].kind != Tok::Number) return;
    const size_t rows = NextSolid(n);
    if (rows >= toks_.size() || !(Is(toks_[rows], "row") || Is(toks_[rows], "rows"))) return;
    const size_t only = NextSolid(rows);
    if (only >= toks_.size() || !Is(toks_[only], "only")) return;
    const std::string count = toks_[n].text;
    for (size_t k = i; k <= only; ++k) toks_[k].text.clear();
    toks_[i].text = "limit " + count;
  }

  // The token before which the select that starts before `from` ends: the parenthesis that
  // closes its group, a semicolon, or the end of the text. Worked out for every token at
  // once, from the right, so that nested subqueries cost no rescans.
  size_t ScopeEnd(size_t from) {
    if (scopeEnds_.empty()) FindScopeEnds();
    return scopeEnds_[from];
  }

  void FindScopeEnds() {
    const size_t n = toks_.size();
    auto punct = [&](size_t k, std::string_view t) {
      return toks_[k].kind == Tok::Punct && toks_[k].text == t;
    };
    // The parenthesis that closes each opening one; the end for one left open.
    std::vector<size_t> close(n, n), open;
    for (size_t k = 0; k < n; ++k) {
      if (punct(k, "(")) {
        open.push_back(k);
      } else if (punct(k, ")") && !open.empty()) {
        close[open.back()] = k;
        open.pop_back();
      }
    }
    scopeEnds_.assign(n + 1, n);
    for (size_t k = n; k-- > 0;) {
      if (punct(k, ")") || punct(k, ";"))
        scopeEnds_[k] = k;
      else if (punct(k, "("))
        scopeEnds_[k] = close[k] < n ? scopeEnds_[close[k] + 1] : n;
      else
        scopeEnds_[k] = scopeEnds_[k + 1];
    }
  }

  std::vector<Token> toks_;
  bool pg_;
  std::string now_;
  std::map<size_t, std::string> inserts_;
  std::vector<size_t> scopeEnds_;  // ScopeEnd of every token, and of the end
};

}  // namespace

std::string RewriteDialect(std::string_view sql) {
  return Rewriter(sql, SqlEngine::kSqlite, {}).Run();
}

std::string RewriteDialectForPostgres(std::string_view sql, std::string_view now) {
  return Rewriter(sql, SqlEngine::kPostgres, now).Run();
}

}  // namespace zid::coord
