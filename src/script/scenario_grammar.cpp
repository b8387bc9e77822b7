/*
 * Checks the shape of each scenario command before anything runs. CheckCommand dispatches on the
 * verb to a checker, which counts the arguments and tests each one as a word, a quoted text, a
 * number or a key=value option. On the first mismatch it throws std::invalid_argument with a usage
 * line. The small parsers for options, buttons, answer keys, numbers, keys and property references
 * are exported alongside it and used by the checkers here.
 */
#include "script/scenario_grammar.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <stdexcept>

namespace zid::script {
namespace {

using Args = std::vector<Token>;

// Every check reports a bad command only by throwing; none of them returns an error value.
[[noreturn]] void Fail(const std::string& message) {
  throw std::invalid_argument(message);
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char keeps std::tolower defined for UTF-8 bytes above 127.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool IsWord(const Args& a, size_t i) {
  return i < a.size() && !a[i].quoted;
}
bool IsText(const Args& a, size_t i) {
  // A text with a glued suffix such as `"OK".enabled` is not a plain text.
  return i < a.size() && a[i].quoted && a[i].suffix.empty();
}
bool IsWord(const Args& a, size_t i, std::string_view word) {
  return IsWord(a, i) && a[i].text == word;
}

void Count(const Command& c, size_t least, size_t most, std::string_view usage) {
  // Both bounds are inclusive, so Count(c, 1, 2, ...) accepts one or two arguments.
  if (c.args.size() < least || c.args.size() > most) Fail("usage: " + std::string(usage));
}

// A control: its name, or its caption in quotes.
void NeedName(const Command& c, size_t i, std::string_view usage) {
  // Takes a word or a quoted caption but rejects a missing argument or a text with a suffix; it
  // does not count the arguments.
  if (i >= c.args.size() || !c.args[i].suffix.empty()) Fail("usage: " + std::string(usage));
}

void NeedText(const Command& c, size_t i, std::string_view usage) {
  if (!IsText(c.args, i)) Fail("usage: " + std::string(usage) + " (the text goes in quotes)");
}

void NeedTextOrCancel(const Command& c, std::string_view usage) {
  Count(c, 1, 1, usage);
  // A quoted "cancel" counts as a text to hand over, not as the cancel word.
  if (!IsText(c.args, 0) && !IsWord(c.args, 0, "cancel")) Fail("usage: " + std::string(usage));
}

void CheckDatabase(const Command& c) {
  constexpr std::string_view usage = "database demo [goods=N] [unit=CODE] [today=YYYYMMDD]";
  if (!IsWord(c.args, 0, "demo")) Fail("usage: " + std::string(usage));
  std::set<std::string> seen;
  for (size_t i = 1; i < c.args.size(); ++i) {
    // A quoted option, or a word without "=", yields nullopt and fails.
    const auto option = IsWord(c.args, i) ? SplitOption(c.args[i].text) : std::nullopt;
    if (!option) Fail("usage: " + std::string(usage));
    const auto& [key, value] = *option;
    // Each option may appear once: "goods=5 goods=6" fails on the second.
    if (!seen.insert(key).second) Fail(key + "= given twice");
    if (key == "goods") {
      // "goods=0", "goods=-3" and "goods=x" all fail; "goods=1" passes.
      if (!ParseCount(value) || *ParseCount(value) < 1) Fail("goods= needs a number above 0");
    } else if (key == "unit") {
      if (value.empty()) Fail("unit= needs a code");
    } else if (key == "today") {
      // The value must be exactly eight characters that parse as a count, so "20240101" passes and
      // "2024-1-1" fails; only this shape is checked.
      if (value.size() != 8 || !ParseCount(value)) Fail("today= needs a date YYYYMMDD");
    } else {
      Fail("unknown option " + key + "= (usage: " + std::string(usage) + ")");
    }
  }
}

void CheckOpen(const Command& c) {
  constexpr std::string_view usage = "open input|modi [operator=CODE]";
  Count(c, 1, 2, usage);
  if (!IsWord(c.args, 0, "input") && !IsWord(c.args, 0, "modi"))
    Fail("usage: " + std::string(usage));
  if (c.args.size() == 2) {
    const auto option = IsWord(c.args, 1) ? SplitOption(c.args[1].text) : std::nullopt;
    if (!option || option->first != "operator") Fail("usage: " + std::string(usage));
    // The size is counted in bytes, so a UTF-8 code of multibyte characters reaches 255 sooner
    // than its character count suggests.
    if (option->second.empty() || option->second.size() > 255)
      Fail("operator= needs a code of 1 to 255 bytes");
  }
}

void CheckKeyCommand(const Command& c, size_t first, std::string_view usage) {
  if (c.args.size() <= first) Fail("usage: " + std::string(usage));
  for (size_t i = first; i < c.args.size(); ++i) {
    if (!IsWord(c.args, i)) Fail("usage: " + std::string(usage));
  }
  // The keys are parsed only so that an unknown key name throws here; the parsed list is
  // discarded.
  ParseKeys(c.args, first);
}

// Callers run Count first; this checks the grid name, that ROW is a non-negative number, and only
// that COL is a word.
void CheckCell(const Command& c, size_t first, std::string_view usage) {
  NeedName(c, first, usage);
  if (!IsWord(c.args, first + 1) || !ParseCount(c.args[first + 1].text))
    Fail("usage: " + std::string(usage) + " (ROW is a number)");
  if (!IsWord(c.args, first + 2)) Fail("usage: " + std::string(usage));
}

void CheckCheck(const Command& c) {
  constexpr std::string_view usage = "check NAME \"NODE TEXT\" on|off";
  NeedName(c, 0, usage);
  // With two arguments the state is the second (check NAME on); otherwise it is the third, after a
  // node text. A single argument picks index 2 and then fails Count.
  const size_t state = c.args.size() == 2 ? 1 : 2;
  Count(c, 2, 3, usage);
  if (state == 2) NeedText(c, 1, usage);
  if (!IsWord(c.args, state, "on") && !IsWord(c.args, state, "off"))
    Fail("usage: " + std::string(usage));
}

void CheckExpect(const Command& c) {
  if (c.args.empty()) Fail("usage: expect WHAT ...");
  const Token& what = c.args[0];
  if (const auto ref = SplitPropertyRef(what)) {
    // Only the unquoted word "report" names the report, so `"report".title` is read as a control
    // caption.
    if (IsReportRef(*ref)) {
      constexpr std::string_view usage = "expect report.title|pages|rows|printed|count \"VALUE\"";
      const auto& known = ReportProperties();
      if (std::find(known.begin(), known.end(), ref->property) == known.end())
        Fail("usage: " + std::string(usage));
      Count(c, 2, 2, usage);
      NeedText(c, 1, usage);
      return;
    }
    const auto& known = KnownProperties();
    if (std::find(known.begin(), known.end(), ref->property) == known.end()) {
      std::string list;
      for (auto p : known) list += (list.empty() ? "" : ", ") + std::string(p);
      // The error lists every known property, e.g. "known: enabled, visible, ...".
      Fail("unknown property \"" + ref->property + "\" (known: " + list + ")");
    }
    Count(c, 2, 2, "expect NAME.PROPERTY \"VALUE\"");
    NeedText(c, 1, "expect NAME.PROPERTY \"VALUE\"");
    return;
  }
  // A quoted first token that is not a valid property reference cannot start any other expect
  // form.
  if (what.quoted) Fail("usage: expect \"CAPTION\".PROPERTY \"VALUE\"");
  const std::string& w = what.text;
  if (w == "cell") {
    constexpr std::string_view usage = "expect cell GRID ROW COL \"TEXT\"";
    Count(c, 5, 5, usage);
    CheckCell(c, 1, usage);
    NeedText(c, 4, usage);
  } else if (w == "message") {
    constexpr std::string_view usage = "expect message \"TEXT\" [caption \"CAPTION\"]";
    NeedText(c, 1, usage);
    // Four arguments need the word caption at the third place; any other count except two fails
    // Count.
    if (c.args.size() == 4) {
      if (!IsWord(c.args, 2, "caption")) Fail("usage: " + std::string(usage));
      NeedText(c, 3, usage);
    } else {
      Count(c, 2, 2, usage);
    }
  } else if (w == "progress") {
    constexpr std::string_view usage = "expect progress \"TEXT\"";
    Count(c, 2, 2, usage);
    NeedText(c, 1, usage);
  } else if (w == "beeps") {
    constexpr std::string_view usage = "expect beeps \"N\"";
    Count(c, 2, 2, usage);
    NeedText(c, 1, usage);
    // The count is written in quotes but must still be digits: "3" passes, "three" fails.
    if (!ParseCount(c.args[1].text)) Fail("usage: " + std::string(usage) + " (N is a number)");
  } else if (w == "no-message" || w == "closed") {
    Count(c, 1, 1, "expect " + w);
  } else if (w == "query") {
    constexpr std::string_view usage = "expect query \"SQL\" \"EXPECTED\"";
    Count(c, 3, 3, usage);
    NeedText(c, 1, usage);
    NeedText(c, 2, usage);
  } else if (w == "setting") {
    constexpr std::string_view usage = "expect setting \"SECTION\" \"KEY\" \"VALUE\"";
    Count(c, 4, 4, usage);
    for (size_t i = 1; i < 4; ++i) NeedText(c, i, usage);
  } else {
    Fail(
        "usage: expect cell|message|no-message|query|closed|setting|progress|beeps ... "
        "or expect NAME.PROPERTY \"VALUE\"");
  }
}

}  // namespace

// Splits at the first "=": "a=b=c" gives {"a", "b=c"}, and "unit=" gives {"unit", ""}. A word with
// no "=" or an empty key gives nullopt.
std::optional<std::pair<std::string, std::string>> SplitOption(std::string_view word) {
  const size_t eq = word.find('=');
  if (eq == std::string_view::npos || eq == 0) return std::nullopt;
  return std::make_pair(std::string(word.substr(0, eq)), std::string(word.substr(eq + 1)));
}

// Matching is case-insensitive, so "OK", "Ok" and "ok" all give MsgAnswer::Ok.
std::optional<MsgAnswer> ParseButton(std::string_view word) {
  static const std::vector<std::pair<std::string_view, MsgAnswer>> buttons = {
      {"yes", MsgAnswer::Yes},       {"no", MsgAnswer::No},       {"ok", MsgAnswer::Ok},
      {"cancel", MsgAnswer::Cancel}, {"retry", MsgAnswer::Retry}, {"abort", MsgAnswer::Abort},
      {"ignore", MsgAnswer::Ignore}, {"all", MsgAnswer::All}};
  const std::string w = Lower(word);
  for (const auto& [name, answer] : buttons) {
    if (name == w) return answer;
  }
  return std::nullopt;
}

std::optional<KeyCode> ParseAnswerKey(std::string_view word) {
  const std::string w = Lower(word);
  if (w == "enter") return VK_RETURN;
  if (w == "esc") return VK_ESCAPE;
  return std::nullopt;
}

// The whole word must parse: "12a" fails because ptr stops before end, and a value outside int
// fails with a non-zero ec. std::from_chars takes no leading "+" or blank.
std::optional<int> ParseSigned(std::string_view word) {
  int value = 0;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (word.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<int> ParseCount(std::string_view word) {
  // Refusing a leading "-" makes "-0" fail while "0" passes with the value 0.
  if (word.empty() || word[0] == '-') return std::nullopt;
  return ParseSigned(word);
}

std::vector<KeyStroke> ParseKeys(const std::vector<Token>& words, size_t first) {
  std::vector<KeyStroke> keys;
  for (size_t i = first; i < words.size(); ++i) {
    KeyStroke k;
    // Each word becomes one KeyStroke; the first unknown name throws.
    if (!ParseKeyName(words[i].text, k.key, k.shift)) {
      Fail("unknown key \"" + words[i].text +
           "\" (keys are written like Enter, Esc, F2, Down, A, Ctrl+S, Ctrl+Shift+B)");
    }
    keys.push_back(k);
  }
  return keys;
}

const std::vector<std::string_view>& KnownProperties() {
  // The names are lowercase because SplitPropertyRef lowers the property, so "Grid.Enabled"
  // matches "enabled".
  static const std::vector<std::string_view> known = {
      "enabled",   "visible", "readonly", "text",     "caption", "hint",  "down",
      "checked",   "focused", "rowcount", "colcount", "row",     "col",   "tabindex",
      "itemindex", "items",   "left",     "top",      "width",   "height"};
  return known;
}

const std::vector<std::string_view>& ReportProperties() {
  static const std::vector<std::string_view> known = {"title", "pages", "rows", "printed", "count"};
  return known;
}

bool IsReportRef(const PropertyRef& ref) {
  return !ref.name.quoted && ref.name.text == "report";
}

// A quoted name needs a suffix of "." plus at least one character: `"OK".Enabled` gives the quoted
// name OK and the property "enabled".
std::optional<PropertyRef> SplitPropertyRef(const Token& token) {
  if (token.quoted) {
    if (token.suffix.size() < 2 || token.suffix[0] != '.') return std::nullopt;
    return PropertyRef{Token{token.text, true, {}}, Lower(token.suffix.substr(1))};
  }
  // A word splits at its last dot: "a.b.text" gives the name "a.b" and "text". A leading or
  // trailing dot gives nullopt.
  const size_t dot = token.text.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == token.text.size()) return std::nullopt;
  return PropertyRef{Token{token.text.substr(0, dot), false, {}},
                     Lower(token.text.substr(dot + 1))};
}

void CheckCommand(const Command& c, bool inBlock) {
  const std::string& v = c.verb;
  for (const Token& t : c.args) {
    // Comparing addresses singles out the first argument: only expect's first token may carry a
    // suffix.
    if (!t.suffix.empty() && !(v == "expect" && &t == &c.args.front()))
      Fail("unexpected \"" + t.suffix + "\" after a text in quotes");
  }
  // These verbs are refused when inBlock is set, as they cannot stand in an on FORM block; verbs
  // compare case-sensitively throughout.
  if (inBlock && (v == "database" || v == "open" || v == "close" || v == "leave"))
    Fail(v + " cannot stand inside an on FORM { } block");
  if (v == "database") {
    CheckDatabase(c);
  } else if (v == "sql") {
    Count(c, 1, 1, "sql \"STATEMENT\"");
    NeedText(c, 0, "sql \"STATEMENT\"");
  } else if (v == "open") {
    CheckOpen(c);
  } else if (v == "close" || v == "leave") {
    Count(c, 0, 0, v);
  } else if (v == "click" || v == "focus") {
    Count(c, 1, 1, v + " NAME");
    NeedName(c, 0, v + " NAME");
  } else if (v == "dblclick") {
    constexpr std::string_view usage = "dblclick NAME [ROW]";
    Count(c, 1, 2, usage);
    NeedName(c, 0, usage);
    // The optional ROW must be a non-negative number.
    if (c.args.size() == 2 && (!IsWord(c.args, 1) || !ParseCount(c.args[1].text)))
      Fail("usage: " + std::string(usage));
  } else if (v == "key") {
    NeedName(c, 0, "key NAME KEYS");
    CheckKeyCommand(c, 1, "key NAME KEYS");
  } else if (v == "lookup") {
    CheckKeyCommand(c, 0, "lookup KEYS");
  } else if (v == "cell") {
    Count(c, 3, 3, "cell GRID ROW COL");
    CheckCell(c, 0, "cell GRID ROW COL");
  } else if (v == "type") {
    Count(c, 1, 1, "type \"TEXT\"");
    NeedText(c, 0, "type \"TEXT\"");
  } else if (v == "select") {
    Count(c, 2, 2, "select NAME \"ITEM\"");
    NeedName(c, 0, "select NAME \"ITEM\"");
    NeedText(c, 1, "select NAME \"ITEM\"");
  } else if (v == "check") {
    CheckCheck(c);
  } else if (v == "expand") {
    Count(c, 2, 2, "expand NAME \"NODE\"");
    NeedName(c, 0, "expand NAME \"NODE\"");
    NeedText(c, 1, "expand NAME \"NODE\"");
  } else if (v == "drag") {
    Count(c, 2, 2, "drag NAME PIXELS");
    NeedName(c, 0, "drag NAME PIXELS");
    // PIXELS may be negative, unlike the counts elsewhere.
    if (!IsWord(c.args, 1) || !ParseSigned(c.args[1].text)) Fail("usage: drag NAME PIXELS");
  } else if (v == "resize") {
    Count(c, 2, 2, "resize WIDTH HEIGHT");
    // Both sizes must be non-negative numbers; 0 passes.
    if (!IsWord(c.args, 0) || !ParseCount(c.args[0].text) || !IsWord(c.args, 1) ||
        !ParseCount(c.args[1].text))
      Fail("usage: resize WIDTH HEIGHT");
  } else if (v == "answer") {
    constexpr std::string_view usage = "answer \"TEXT PART\" Yes|No|OK|Cancel|Enter|Esc";
    Count(c, 2, 2, usage);
    NeedText(c, 0, usage);
    // Any button ParseButton knows, or Enter or Esc, passes, in any case; the usage line names
    // only some of them.
    if (!IsWord(c.args, 1) || (!ParseButton(c.args[1].text) && !ParseAnswerKey(c.args[1].text)))
      Fail("usage: " + std::string(usage));
  } else if (v == "file" || v == "input" || v == "choice") {
    NeedTextOrCancel(c, v + " \"TEXT\" or " + v + " cancel");
  } else if (v == "clipboard") {
    Count(c, 1, 1, "clipboard \"TEXT\"");
    NeedText(c, 0, "clipboard \"TEXT\"");
  } else if (v == "setting") {
    constexpr std::string_view usage = "setting \"SECTION\" \"KEY\" \"VALUE\"";
    Count(c, 3, 3, usage);
    for (size_t i = 0; i < 3; ++i) NeedText(c, i, usage);
  } else if (v == "expect") {
    CheckExpect(c);
  } else if (v == "on") {
    Count(c, 1, 1, "on FORMNAME { commands }");
    // Only the form name is checked here; this call does not visit the block's body commands.
    if (!IsWord(c.args, 0)) Fail("usage: on FORMNAME { commands }");
  } else {
    Fail("unknown command \"" + v + "\"");
  }
}

}  // namespace zid::script
