// The dialect rewriter's view of operands: where one starts and ends, what type it has
// (from literals, the schema's columns and the functions' results), "+" between texts and
// comparisons of texts with dates.

#include <cctype>

#include "coordinator/schema.h"
#include "coordinator/sql_rewriter.h"

namespace zid::coord {
namespace {

bool IsNameToken(const Token& t) {
  return t.kind == Tok::Word || t.kind == Tok::QuotedName;
}

// "+" between texts is SQL Server's concatenation; between numbers (or a number and
// anything but a text) an addition. A text that cannot be read as a number (`sure`: a
// literal such as '-') makes it a concatenation, as SQL Server would fail otherwise. Other
// arithmetic wants numbers: a text or a date there is left to a cast. The rest cannot be
// told apart here (`unclear`).
Ty Combine(Ty a, Ty b, bool plus, bool& unclear, bool sure = false) {
  auto notNumber = [](Ty t) { return t == Ty::Text || t == Ty::DateTime || t == Ty::Date; };
  if (!plus) {
    if (notNumber(a) || notNumber(b)) unclear = true;
    return Ty::Number;
  }
  if (a == Ty::Null) return b == Ty::Null ? Ty::Number : b;
  if (b == Ty::Null) return a;
  if (a == Ty::Text && b == Ty::Text) return Ty::Text;
  if (sure && (a == Ty::Unknown || b == Ty::Unknown)) return Ty::Text;
  if ((a == Ty::Number && b != Ty::Text) || (b == Ty::Number && a != Ty::Text)) {
    if (notNumber(a) || notNumber(b)) unclear = true;
    return Ty::Number;
  }
  unclear = true;
  return Ty::Unknown;
}

}  // namespace

// A text literal that no number reads as: "+" with it can only join texts.
bool SqlRewriter::IsWordLiteral(Span p) const {
  size_t k = p.first;
  if (IsKw(k, "n") && k + 1 <= p.last) ++k;
  if (k != p.last || t_[k].kind != Tok::Literal) return false;
  std::string v = t_[k].text.substr(1, t_[k].text.size() - 2);
  while (!v.empty() && v.front() == ' ') v.erase(v.begin());
  while (!v.empty() && v.back() == ' ') v.pop_back();
  return v.empty() || v.find_first_not_of("+-.0123456789eE") != std::string::npos;
}

bool SqlRewriter::IsOperandEnd(size_t i) const {
  if (i >= t_.size()) return false;
  const Token& t = t_[i];
  if (t.kind == Tok::Literal || t.kind == Tok::Number || t.kind == Tok::QuotedName) return true;
  if (t.kind == Tok::Punct) return t.text == ")";
  return t.kind == Tok::Word && (!IsKeyword(i) || IsKw(i, "end"));
}

size_t SqlRewriter::OpEnd(size_t op) const {
  return IsText(op, "|") && IsText(op + 1, "|") ? op + 1 : op;
}

bool SqlRewriter::IsBinaryOp(size_t i) const {
  if (i >= t_.size() || t_[i].kind != Tok::Punct) return false;
  if (IsText(i, "|") && i > 0 && IsText(i - 1, "|")) return false;  // the second of "||"
  const std::string& s = t_[i].text;
  if (s != "+" && s != "-" && s != "*" && s != "/" && s != "%" && s != "&" && s != "|" && s != "^")
    return false;
  return IsOperandEnd(Prev(i));
}

// The matching "end" of the "case" at `i`.
size_t SqlRewriter::CaseEnd(size_t i) const {
  int depth = 0;
  for (size_t k = i; k != kNone; k = Next(k)) {
    if (IsText(k, "(") && close_[k] != kNone) k = close_[k];
    if (IsKw(k, "case")) ++depth;
    if (IsKw(k, "end") && --depth == 0) return k;
  }
  return kNone;
}

size_t SqlRewriter::PrimaryEnd(size_t i) const {
  while (IsText(i, "-") || IsText(i, "+") || IsText(i, "~")) i = Next(i);  // signs
  if (i >= t_.size()) return kNone;
  const Token& t = t_[i];
  if (t.kind == Tok::Punct) return t.text == "(" ? close_[i] : kNone;
  if (t.kind == Tok::Literal || t.kind == Tok::Number) return i;
  if (IsKw(i, "n") && i + 1 < t_.size() && t_[i + 1].kind == Tok::Literal) return i + 1;
  if (IsKw(i, "case")) return CaseEnd(i);
  if (t.kind == Tok::Word && IsKeyword(i)) return kNone;
  size_t end = i;
  while (IsText(Next(end), ".") && Next(Next(end)) != kNone && IsNameToken(t_[Next(Next(end))]))
    end = Next(Next(end));
  if (IsText(Next(end), "(") && close_[Next(end)] != kNone) end = close_[Next(end)];
  return end;
}

size_t SqlRewriter::PrimaryStart(size_t last) const {
  if (last >= t_.size()) return kNone;
  size_t start = last;
  const Token& t = t_[last];
  if (IsText(last, ")")) {
    if (open_[last] == kNone) return kNone;
    start = open_[last];
    const size_t name = Prev(start);
    if (name == kNone || !IsNameToken(t_[name]) || IsKeyword(name)) return start;
    start = name;
  } else if (t.kind == Tok::Literal) {
    if (last > 0 && IsKw(last - 1, "n")) return last - 1;
    return last;
  } else if (IsKw(last, "end")) {
    int depth = 0;
    for (size_t k = last; k != kNone; k = Prev(k)) {
      if (IsText(k, ")") && open_[k] != kNone) k = open_[k];
      if (IsKw(k, "end")) ++depth;
      if (IsKw(k, "case") && --depth == 0) return k;
    }
    return kNone;
  } else if (t.kind == Tok::Number) {
    return last;
  } else if (!IsNameToken(t) || IsKeyword(last)) {
    return kNone;
  }
  while (IsText(Prev(start), ".") && Prev(Prev(start)) != kNone &&
         IsNameToken(t_[Prev(Prev(start))]))
    start = Prev(Prev(start));
  return start;
}

SqlRewriter::Span SqlRewriter::ChainLeft(size_t op) const {
  size_t last = Prev(op);
  size_t first = PrimaryStart(last);
  if (first == kNone) return {kNone, kNone};
  for (;;) {
    const size_t before = Prev(first);
    if (before == kNone) break;
    if (IsText(before, "|") && before > 0 && IsText(before - 1, "|") && IsBinaryOp(before - 1)) {
      const size_t start = PrimaryStart(Prev(before - 1));
      if (start == kNone) break;
      first = start;
    } else if (IsBinaryOp(before)) {
      const size_t start = PrimaryStart(Prev(before));
      if (start == kNone) break;
      first = start;
    } else if ((IsText(before, "-") || IsText(before, "+")) && !IsOperandEnd(Prev(before))) {
      first = before;  // a sign
      break;
    } else {
      break;
    }
  }
  return {first, last};
}

SqlRewriter::Span SqlRewriter::ChainRight(size_t from) const {
  size_t last = PrimaryEnd(from);
  if (last == kNone) return {kNone, kNone};
  while (IsBinaryOp(Next(last))) {
    const size_t end = PrimaryEnd(Next(OpEnd(Next(last))));
    if (end == kNone) break;
    last = end;
  }
  return {from, last};
}

std::vector<SqlRewriter::Span> SqlRewriter::Args(size_t open) const {
  std::vector<Span> out;
  const size_t close = close_[open];
  if (close == kNone) return out;
  size_t first = Next(open);
  if (first == close) return out;
  size_t last = first;
  for (size_t k = first; k != kNone && k < close; k = Next(k)) {
    if (IsText(k, "(") && close_[k] != kNone) {
      last = close_[k];
      k = close_[k];
      continue;
    }
    if (IsText(k, ",")) {
      out.push_back({first, last});
      first = Next(k);
      last = first;
      continue;
    }
    last = k;
  }
  out.push_back({first, last});
  return out;
}

Ty SqlRewriter::TypeOf(Span p) const {
  if (p.first == kNone || p.last == kNone) return Ty::Unknown;
  // Operands nest in each other through parentheses and calls: past a depth no statement
  // of a person reaches, the type is unknown rather than the stack exhausted.
  if (depth_ >= 64) return Ty::Unknown;
  ++depth_;
  const Ty ty = TypeWithin(p);
  --depth_;
  return ty;
}

Ty SqlRewriter::TypeWithin(Span p) const {
  const Token& t = t_[p.first];
  if (IsText(p.first, "-") || IsText(p.first, "+") || IsText(p.first, "~")) {
    size_t k = p.first;
    while (IsText(k, "-") || IsText(k, "+") || IsText(k, "~")) k = Next(k);
    return TypeOf({k, p.last}) == Ty::Text ? Ty::Unknown : Ty::Number;
  }
  if (t.kind == Tok::Literal) return Ty::Text;
  if (IsKw(p.first, "n") && p.first + 1 < t_.size() && t_[p.first + 1].kind == Tok::Literal)
    return Ty::Text;
  if (t.kind == Tok::Number) return Ty::Number;
  if (IsKw(p.first, "null")) return Ty::Null;
  if (IsText(p.first, "(")) {
    if (IsKw(Next(p.first), "select") || IsKw(Next(p.first), "with")) return Ty::Unknown;
    return ChainType({Next(p.first), Prev(p.last)});
  }
  if (IsKw(p.first, "case")) {
    for (size_t k = Next(p.first); k != kNone && k < p.last; k = Next(k)) {
      if (IsText(k, "(") && close_[k] != kNone) k = close_[k];
      if (IsKw(k, "case")) k = CaseEnd(k);
      if (k == kNone) break;
      if (IsKw(k, "then") || IsKw(k, "else")) {
        const Span branch = ChainRight(Next(k));
        const Ty ty =
            TypeOf({branch.first, branch.last}) == Ty::Null ? Ty::Null : ChainType(branch);
        if (ty != Ty::Null) return ty;
      }
    }
    return Ty::Unknown;
  }
  if (IsText(p.last, ")")) return CallType(Prev(open_[p.last]), open_[p.last]);
  if (t_[p.last].kind != Tok::Word) return Ty::Unknown;
  const auto kind = SchemaColumnKind(t_[p.last].text);
  if (!kind) return Ty::Unknown;
  return *kind == ColKind::Text ? Ty::Text : Ty::Number;
}

// The type of a run of operands joined by arithmetic; Unknown for anything else.
Ty SqlRewriter::ChainType(Span chain) const {
  if (chain.first == kNone || chain.last == kNone || chain.first > chain.last) return Ty::Unknown;
  size_t k = chain.first;
  size_t end = PrimaryEnd(k);
  if (end == kNone || end > chain.last) return Ty::Unknown;
  Ty acc = TypeOf({k, end});
  bool sure = IsWordLiteral({k, end});
  while (end != chain.last) {
    const size_t op = Next(end);
    if (!IsBinaryOp(op)) return Ty::Unknown;
    k = Next(OpEnd(op));
    end = PrimaryEnd(k);
    if (end == kNone || end > chain.last) return Ty::Unknown;
    if (OpEnd(op) != op) {  // ||, as the engines write a concatenation
      acc = Ty::Text;
      continue;
    }
    bool unclear = false;
    const bool termSure = IsWordLiteral({k, end});
    acc = Combine(acc, TypeOf({k, end}), t_[op].text == "+", unclear, sure || termSure);
    sure = sure || termSure;
    if (unclear) return Ty::Unknown;
  }
  return acc;
}

// "a + b + c": concatenation when every operand is a text, addition when the result is a
// number; refused when the types say neither (or the coordinator cannot tell). The other
// arithmetic operators are refused with a text or a date among their operands.
void SqlRewriter::Arithmetic(size_t op) {
  const Span left = ChainLeft(op);
  const Span chain = left.first == kNone ? left : ChainRight(left.first);
  if (chain.first == kNone) return;
  std::vector<size_t> ops;
  std::vector<Span> terms;
  size_t k = chain.first;
  for (;;) {
    const size_t end = PrimaryEnd(k);
    if (end == kNone) return;
    terms.push_back({k, end});
    if (end >= chain.last) break;
    ops.push_back(Next(end));
    if (OpEnd(Next(end)) != Next(end)) return;  // written with ||: as it is
    k = Next(Next(end));
  }
  bool plusSeen = false;
  for (size_t o : ops) {
    done_[o] = true;
    plusSeen = plusSeen || t_[o].text == "+";
  }
  // Multiplications bind first: a run of them is a number. Then left to right.
  Ty acc = Ty::Null;
  bool unclear = false, first = true, sure = false;
  for (size_t n = 0; n < terms.size() && !unclear; ++n) {
    Ty ty = TypeOf(terms[n]);
    bool termSure = IsWordLiteral(terms[n]);
    const bool plus = n == 0 || t_[ops[n - 1]].text == "+";
    while (n < ops.size() && t_[ops[n]].text != "+" && t_[ops[n]].text != "-") {
      ty = Combine(ty, TypeOf(terms[n + 1]), false, unclear);
      termSure = false;
      ++n;
    }
    acc = first ? ty : Combine(acc, ty, plus, unclear, sure || termSure);
    sure = sure || termSure;
    first = false;
  }
  const std::string text = Source(chain.first, chain.last);
  if (unclear || (acc == Ty::Unknown && plusSeen))
    Refuse("“" + text +
           "”：运算两边的类型不明或不一致（+ 连接文本要两边都是文本，算术要两边都是数字），请用 "
           "CAST 写明");
  if (acc != Ty::Text) return;
  for (size_t o : ops)
    if (t_[o].text != "+") Refuse("“" + text + "”：文本只能用 + 连接");
  for (size_t o : ops) Set(o, "||");
  Wrap(chain.first, chain.last, "(", pg_ ? ")::zid.citext" : ") collate nocase");
}

// A text compared with a date (getdate(), dateadd(), a cast to date) is read as a date,
// as SQL Server converts it: "f_qsrq <= getdate()" compares the dates. A text compared
// with a number is read as a number ("f_djh<5" compares 1 with 5, not "0000000001" with
// "5"), and a text that is no number fails the statement, as it does in SQL Server.
void SqlRewriter::Comparison(size_t op) {
  size_t right = Next(op);
  done_[op] = true;
  if (IsText(right, "=") || IsText(right, ">")) {  // <=, >=, <>, !=
    done_[right] = true;
    right = Next(right);
  }
  const Span a = ChainLeft(op);
  const Span b = ChainRight(right);
  if (a.first == kNone || b.first == kNone) return;
  const Ty ta = ChainType(a), tb = ChainType(b);
  auto isDate = [](Ty t) { return t == Ty::DateTime || t == Ty::Date; };
  if (isDate(ta) && tb == Ty::Text) ToDate(b, ta);
  if (isDate(tb) && ta == Ty::Text) ToDate(a, tb);
  if (ta == Ty::Number && tb == Ty::Text) ToNumber(b);
  if (tb == Ty::Number && ta == Ty::Text) ToNumber(a);
}

// "x between a and b" with a date among them: the texts are read as dates; else with a
// number among them, as numbers.
void SqlRewriter::Between(size_t i) {
  const Span x = ChainLeft(i);
  const Span a = ChainRight(Next(i));
  if (x.first == kNone || a.first == kNone || !IsKw(Next(a.last), "and")) return;
  const Span b = ChainRight(Next(Next(a.last)));
  if (b.first == kNone) return;
  const Span all[] = {x, a, b};
  Ty date = Ty::Unknown;
  for (const Span& s : all) {
    const Ty t = ChainType(s);
    if (t == Ty::DateTime || (t == Ty::Date && date != Ty::DateTime)) date = t;
  }
  if (date != Ty::Unknown) {
    for (const Span& s : all)
      if (ChainType(s) == Ty::Text) ToDate(s, date);
    return;
  }
  bool number = false;
  for (const Span& s : all) number = number || ChainType(s) == Ty::Number;
  if (!number) return;
  for (const Span& s : all)
    if (ChainType(s) == Ty::Text) ToNumber(s);
}

void SqlRewriter::ToDate(Span operand, Ty to) {
  const char* fn = to == Ty::Date ? "todate" : "todatetime";
  if (pg_)
    Wrap(operand.first, operand.last, std::string("zid.") + fn + "((", ")::text)");
  else
    Wrap(operand.first, operand.last, std::string("zid_") + fn + "(", ")");
}

void SqlRewriter::ToNumber(Span operand) {
  if (pg_)
    Wrap(operand.first, operand.last, "zid.tonumber((", ")::text)");
  else
    Wrap(operand.first, operand.last, "zid_tonumber(", ")");
}

}  // namespace zid::coord
