#pragma once
// Splits one scenario line into words, quoted texts and the marks `{`, `}` and `;`.

#include <string>
#include <string_view>
#include <vector>

#include "script/scenario.h"

namespace zid::script {

struct Lexeme {
  enum class Kind { Word, Text, Open, Close, Separator };
  Kind kind = Kind::Word;
  Token token;
};

// Reads one line (without its line break). `#` outside a text starts a comment. Texts take
// the escapes \" \\ \n \r \t. Raises std::invalid_argument with the reason for a bad line.
std::vector<Lexeme> LexLine(std::string_view line);

}  // namespace zid::script
