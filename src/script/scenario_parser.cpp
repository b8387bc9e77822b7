/*
 * Reads a whole scenario into a tree of commands. The text is cut at line breaks and each line is
 * lexed. Words and texts gather into a pending command until a `;`, the line end, `{` or `}` ends
 * it. `on FORM {` turns the pending command into a block whose body receives the following
 * commands until the matching `}`. Each command is checked by CheckCommand as it is built, and
 * every error becomes a ScenarioError naming the file and the line.
 */
#include <stdexcept>

#include "platform/file_io.h"
#include "platform/utf8.h"
#include "script/scenario.h"
#include "script/scenario_grammar.h"
#include "script/scenario_lexer.h"

namespace zid::script {
namespace {

// The size limit handed to ReadWholeFile: 64 << 20 bytes, that is 64 MiB.
constexpr size_t kMaxScenarioBytes = size_t{64} << 20;

class Parser {
 public:
  explicit Parser(const std::string& file) : file_(file) { blocks_.push_back(&scenario_.commands); }

  Scenario Parse(std::string_view text) {
    scenario_.file = file_;
    // A leading three-byte mark is dropped so it does not become part of the first word.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    size_t pos = 0;
    for (int line = 1;; ++line) {
      const size_t end = text.find('\n', pos);
      ReadLine(text.substr(pos, end == std::string_view::npos ? end : end - pos), line);
      if (end == std::string_view::npos) break;
      pos = end + 1;
    }
    // More than the scenario's own list on the stack means an `on` block is still open; the
    // innermost one is named.
    if (blocks_.size() > 1) {
      throw ScenarioError(file_, openLines_.back(),
                          "the block of \"on " + openForms_.back() + " {\" is never closed");
    }
    return std::move(scenario_);
  }

 private:
  void ReadLine(std::string_view row, int line) {
    if (!IsValidUtf8(row)) throw ScenarioError(file_, line, "the line is not UTF-8 text");
    std::vector<Lexeme> lexemes;
    try {
      lexemes = LexLine(row);
    } catch (const std::invalid_argument& e) {
      throw ScenarioError(file_, line, e.what());
    }
    for (Lexeme& m : lexemes) {
      switch (m.kind) {
        case Lexeme::Kind::Word:
        case Lexeme::Kind::Text:
          if (pending_.empty()) pendingLine_ = line;
          pending_.push_back(std::move(m.token));
          break;
        case Lexeme::Kind::Separator: Flush(); break;
        case Lexeme::Kind::Open: OpenBlock(line); break;
        case Lexeme::Kind::Close: CloseBlock(line); break;
      }
    }
    // A line end ends a command as `;` does, so no command spans two lines.
    Flush();
  }

  Command Build() {
    Command c;
    c.line = pendingLine_;
    if (pending_.front().quoted) {
      throw ScenarioError(file_, c.line, "a command starts with its name, not with a text");
    }
    c.verb = std::move(pending_.front().text);
    c.args.assign(std::make_move_iterator(pending_.begin() + 1),
                  std::make_move_iterator(pending_.end()));
    pending_.clear();
    try {
      // For the `on` command built by OpenBlock, this tells whether it is nested in another block,
      // since its own block is pushed only afterwards.
      CheckCommand(c, blocks_.size() > 1);
    } catch (const std::invalid_argument& e) {
      throw ScenarioError(file_, c.line, e.what());
    }
    return c;
  }

  void Flush() {
    if (pending_.empty()) return;
    Command c = Build();
    // An `on` ended by `;` or a line end has no block; only OpenBlock accepts one.
    if (c.verb == "on") throw ScenarioError(file_, c.line, "usage: on FORMNAME { commands }");
    blocks_.back()->push_back(std::move(c));
  }

  void OpenBlock(int line) {
    if (pending_.empty() || pending_.front().quoted || pending_.front().text != "on") {
      throw ScenarioError(file_, line, "\"{\" stands only after on FORMNAME");
    }
    Command c = Build();
    openLines_.push_back(c.line);
    openForms_.push_back(c.args.front().text);
    blocks_.back()->push_back(std::move(c));
    blocks_.push_back(&blocks_.back()->back().body);
  }

  void CloseBlock(int line) {
    // A command before `}` ends with the block: `on F { click OK }` puts `click OK` in the body of
    // `on F`.
    Flush();
    if (blocks_.size() == 1) throw ScenarioError(file_, line, "\"}\" without its on FORMNAME {");
    blocks_.pop_back();
    openLines_.pop_back();
    openForms_.pop_back();
  }

  std::string file_;
  Scenario scenario_;
  // Where new commands go: the scenario, or the body of the innermost open block. Blocks
  // are only appended to while they are open, so the pointers stay valid.
  std::vector<std::vector<Command>*> blocks_;
  std::vector<int> openLines_;
  std::vector<std::string> openForms_;
  std::vector<Token> pending_;
  int pendingLine_ = 0;
};

}  // namespace

Scenario ParseScenario(std::string_view text, const std::string& file) {
  return Parser(file).Parse(text);
}

Scenario ReadScenarioFile(const std::string& path) {
  const FileContent content = ReadWholeFile(path, kMaxScenarioBytes);
  if (content.status == FileContent::Status::Missing)
    throw ScenarioError(path, 0, "no such scenario file");
  if (content.status == FileContent::Status::Failed) throw ScenarioError(path, 0, content.error);
  return ParseScenario(content.bytes, path);
}

}  // namespace zid::script
