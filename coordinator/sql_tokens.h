#pragma once
// SQL text as tokens, for the dialect rewriter and the checks on client statements. The two
// engines read some characters differently: PostgreSQL nests block comments and knows no
// [bracketed] or `backquoted` names, so its statements are cut the way its own lexer cuts
// them (a check that saw a comment or literal where the server sees code would be blind).

#include <string>
#include <string_view>
#include <vector>

namespace zid::coord {

enum class Tok { Space, Word, Number, Literal, QuotedName, Punct };

struct Token {
  Tok kind;
  std::string text;
};

enum class SqlEngine { kSqlite, kPostgres };

// Blanks and comments are Space tokens; the text of all tokens joined is `sql` again. A "--"
// comment ends where the engine ends it: SQLite at a line feed, PostgreSQL at a carriage
// return too. `bracketNames`: [name] is one quoted name, as SQLite and SQL Server read it
// (PostgreSQL itself does not; the dialect rewriter turns them into "name" for it, and
// leaves what looks like a subscript, [1], alone).
std::vector<Token> Tokenize(std::string_view sql, SqlEngine engine);
std::vector<Token> Tokenize(std::string_view sql, SqlEngine engine, bool bracketNames);

// Whether `t` is the word `word` (lower case), letter case ignored.
bool IsWord(const Token& t, std::string_view word);

// A name or word in lower case (A-Z only), as the engines fold unquoted names.
std::string LowerName(std::string_view s);

}  // namespace zid::coord
