/*
 * Cuts SQL text into tokens whose texts, joined, give the input back, since each token starts
 * where the previous one ended. Tokenize reads the text once. The first character picks the kind,
 * and QuotedEnd, CommentEnd or a run of similar characters finds where the token ends. The engine
 * decides where comments end and which quotes mark names. IsWord and LowerName compare and fold
 * words afterwards.
 */
#include "coordinator/sql_tokens.h"

#include <cctype>

namespace zid::coord {
namespace {

// Bytes from 0x80 up count as word characters, so UTF-8 letters stay inside a word.
bool IsWordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '$' || c == '#' || c == '@' || u >= 0x80;
}

// Finds the end of a run that starts at `i` and ends with `close` (doubled closes escape).
size_t QuotedEnd(std::string_view s, size_t i, char close) {
  for (size_t j = i + 1; j < s.size(); ++j) {
    if (s[j] != close) continue;
    // A doubled closing quote ('' or "") stays inside the run, but "]]" does not: the first "]"
    // closes the name.
    if (j + 1 < s.size() && s[j + 1] == close && close != ']') {
      ++j;
      continue;
    }
    return j + 1;
  }
  // A run with no closing character takes the rest of the text.
  return s.size();
}

// The end of a block comment that opens at `i`; PostgreSQL's nest.
size_t CommentEnd(std::string_view s, size_t i, bool nested) {
  if (!nested) {
    const size_t e = s.find("*/", i + 2);
    return e == std::string_view::npos ? s.size() : e + 2;
  }
  int depth = 0;
  for (size_t j = i; j + 1 < s.size(); ++j) {
    if (s[j] == '/' && s[j + 1] == '*') {
      ++depth;
      ++j;
    } else if (s[j] == '*' && s[j + 1] == '/') {
      ++j;
      if (--depth == 0) return j + 1;
    }
  }
  return s.size();
}

// SQL Server's [name] in a statement for PostgreSQL, where [ otherwise opens a subscript:
// a name does not start with a digit and holds no brackets, parentheses or quotes.
bool IsBracketName(std::string_view s, size_t i) {
  const size_t end = s.find(']', i + 1);
  if (end == std::string_view::npos || end == i + 1) return false;
  if (std::isdigit(static_cast<unsigned char>(s[i + 1]))) return false;
  return s.substr(i + 1, end - i - 1).find_first_of("[()'\";") == std::string_view::npos;
}

}  // namespace

std::vector<Token> Tokenize(std::string_view s, SqlEngine engine) {
  // Bracket names are on by default only for SQLite.
  return Tokenize(s, engine, engine == SqlEngine::kSqlite);
}

std::vector<Token> Tokenize(std::string_view s, SqlEngine engine, bool bracketNames) {
  const bool pg = engine == SqlEngine::kPostgres;
  std::vector<Token> out;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    size_t j = i + 1;
    Tok kind = Tok::Punct;
    if (std::isspace(static_cast<unsigned char>(c))) {
      while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
      kind = Tok::Space;
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
      // The line ending itself is not taken here and becomes the next Space token.
      j = s.find_first_of(pg ? "\r\n" : "\n", i);
      j = j == std::string_view::npos ? s.size() : j;
      kind = Tok::Space;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      j = CommentEnd(s, i, pg);
      kind = Tok::Space;
    } else if (c == '\'') {
      j = QuotedEnd(s, i, '\'');
      kind = Tok::Literal;
    } else if (c == '"' || (!pg && c == '`') ||
               (bracketNames && c == '[' && (!pg || IsBracketName(s, i)))) {
      j = QuotedEnd(s, i, c == '[' ? ']' : c);
      kind = Tok::QuotedName;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
      kind = Tok::Number;
    } else if (IsWordChar(c)) {
      while (j < s.size() && IsWordChar(s[j])) ++j;
      kind = Tok::Word;
    }
    // Any other character becomes a one-character Punct token.
    out.push_back({kind, std::string(s.substr(i, j - i))});
    i = j;
  }
  return out;
}

bool IsWord(const Token& t, std::string_view word) {
  // `word` is compared as given, so it must already be lower case.
  if (t.kind != Tok::Word || t.text.size() != word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(t.text[i])) != word[i]) return false;
  return true;
}

std::string LowerName(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace zid::coord
