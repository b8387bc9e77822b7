/*
 * Turns one scenario line into lexemes. Blanks are skipped and `#` ends the line. `{`, `}` and `;`
 * each become a one-character lexeme. A quoted text is unescaped by ReadText and keeps any
 * characters glued to its closing quote as a suffix. Any other run of characters up to a blank or
 * a mark becomes a word, and a word that runs straight into a quote is refused.
 */
#include "script/scenario_lexer.h"

#include <stdexcept>

namespace zid::script {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

bool IsMark(char c) {
  return c == '{' || c == '}' || c == ';' || c == '"' || c == '#';
}

// Reads a quoted text starting at line[pos] == '"'; returns the position after it.
size_t ReadText(std::string_view line, size_t pos, std::string& out) {
  for (size_t i = pos + 1; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') return i + 1;
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash as the last character leaves the loop, so the text is reported as unclosed.
    if (++i == line.size()) break;
    switch (line[i]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      default:
        throw std::invalid_argument(std::string("unknown escape \\") + line[i] +
                                    " in a text (use \\\" \\\\ \\n or \\t)");
    }
  }
  throw std::invalid_argument("text without its closing \"");
}

}  // namespace

std::vector<Lexeme> LexLine(std::string_view line) {
  std::vector<Lexeme> out;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (IsBlank(c)) {
      ++i;
    } else if (c == '#') {
      // The rest of the line is a comment; a `#` inside quotes never gets here, since ReadText
      // consumes it.
      break;
    } else if (c == '{' || c == '}' || c == ';') {
      Lexeme m;
      m.kind = c == '{'   ? Lexeme::Kind::Open
               : c == '}' ? Lexeme::Kind::Close
                          : Lexeme::Kind::Separator;
      m.token.text = std::string(1, c);
      out.push_back(std::move(m));
      ++i;
    } else if (c == '"') {
      Lexeme m;
      m.kind = Lexeme::Kind::Text;
      m.token.quoted = true;
      i = ReadText(line, i, m.token.text);
      // A suffix glued to the closing quote: `"caption".enabled`.
      while (i < line.size() && !IsBlank(line[i]) && !IsMark(line[i])) m.token.suffix += line[i++];
      out.push_back(std::move(m));
    } else {
      Lexeme m;
      while (i < line.size() && !IsBlank(line[i]) && !IsMark(line[i])) m.token.text += line[i++];
      // Example: `abc"x"` stops the word at the quote and is refused rather than read as two
      // tokens.
      if (i < line.size() && line[i] == '"') {
        throw std::invalid_argument("a text in quotes must stand apart from \"" + m.token.text +
                                    "\"");
      }
      out.push_back(std::move(m));
    }
  }
  return out;
}

}  // namespace zid::script
