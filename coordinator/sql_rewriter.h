#pragma once
// The dialect rewriter's working state, shared by its source files: sql_dialect.cpp (the
// walk, clauses, names, LIKE), sql_dialect_exprs.cpp (operands, their types, "+" and
// comparisons with dates) and sql_dialect_calls.cpp (functions, CAST and CONVERT).
//
// Tokens keep their text or get a replacement; a construct that wraps a run of tokens adds
// text before its first and after its last token. Wrappers nest by the length of what they
// wrap, so the order in which constructs are met does not matter.

#include <string>
#include <string_view>
#include <vector>

#include "coordinator/sql_tokens.h"

namespace zid::coord {

// What an operand holds, as far as the statement and the schema tell.
enum class Ty { Unknown, Null, Text, Number, DateTime, Date };

class SqlRewriter {
 public:
  SqlRewriter(std::string_view sql, SqlEngine engine, std::string_view now);
  std::string Run();

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  struct Edit {
    size_t span;
    size_t order;
    std::string text;
  };
  struct Span {
    size_t first, last;
  };

  // Tokens.
  size_t Next(size_t i) const;  // the next solid token after i, or kNone
  size_t Prev(size_t i) const;  // the solid token before i, or kNone
  bool IsText(size_t i, std::string_view text) const;
  bool IsKw(size_t i, std::string_view word) const;
  bool IsKeyword(size_t i) const;  // a word of the grammar, not a name
  void Set(size_t i, std::string text) { out_[i] = std::move(text); }
  void Clear(size_t first, size_t last);
  void Wrap(size_t first, size_t last, std::string before, std::string after);
  void Before(size_t i, std::string text, size_t span);
  void After(size_t i, std::string text, size_t span);
  [[noreturn]] static void Refuse(const std::string& what);
  std::string Source(size_t first, size_t last) const;  // the original text of a run

  // Clauses (sql_dialect.cpp).
  void Top(size_t i);
  void OffsetFetch(size_t i);
  void FetchFirst(size_t i);
  void QuotedName(size_t i);
  void Like(size_t i);
  size_t ScopeEnd(size_t from);
  void FindScopeEnds();

  // Operands (sql_dialect_exprs.cpp).
  size_t PrimaryEnd(size_t i) const;
  size_t PrimaryStart(size_t last) const;
  size_t CaseEnd(size_t i) const;
  bool IsOperandEnd(size_t i) const;
  bool IsBinaryOp(size_t i) const;
  size_t OpEnd(size_t op) const;       // the last token of an operator ("||" has two)
  Span ChainLeft(size_t op) const;     // the operand chain that ends before `op`
  Span ChainRight(size_t from) const;  // the operand chain that starts at `from`
  Ty TypeOf(Span primary) const;
  Ty TypeWithin(Span primary) const;
  bool IsWordLiteral(Span primary) const;
  Ty ChainType(Span chain) const;
  Ty CallType(size_t name, size_t open) const;
  std::vector<Span> Args(size_t open) const;
  void Arithmetic(size_t op);
  void Comparison(size_t op);
  void Between(size_t i);
  void ToDate(Span operand, Ty to);
  void ToNumber(Span operand);

  // Functions (sql_dialect_calls.cpp).
  bool Call(size_t name);
  void Cast(size_t name);
  void Convert(size_t name);
  void IsNull(size_t name, size_t open);
  void DateFunction(size_t name, size_t open, std::string_view fn);
  void TextArg(Span arg);
  void CaseInsensitive(size_t close);
  std::string DatePartLiteral(Span arg, std::string_view fn) const;

  std::vector<Token> t_;
  std::vector<std::string> out_;
  std::vector<std::vector<Edit>> before_, after_;
  std::vector<size_t> close_, open_;  // matching parentheses
  std::vector<bool> done_;            // tokens a construct has already dealt with
  std::vector<size_t> scopeEnds_;
  size_t edits_ = 0;
  mutable int depth_ = 0;  // of TypeOf
  bool pg_;
  std::string now_;
};

}  // namespace zid::coord
