#pragma once
// A scenario file read into commands: one command a line (or several joined by ";"),
// `on FORM { ... }` blocks holding the commands for a modal form. Reading checks every
// command's shape, so a bad line is reported before anything runs.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zid::script {

// A word or a text in double quotes. A text may have a glued suffix: `"返回(&E)".enabled`.
struct Token {
  std::string text;
  bool quoted = false;
  std::string suffix;
};

struct Command {
  int line = 0;
  std::string verb;
  std::vector<Token> args;
  std::vector<Command> body;  // the block of `on FORM { ... }`
};

struct Scenario {
  std::string file;
  std::vector<Command> commands;
};

// A line that cannot be read: names the file and line (0: the file as a whole).
class ScenarioError : public std::runtime_error {
 public:
  ScenarioError(const std::string& file, int line, const std::string& message)
      : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + message),
        file_(file),
        line_(line) {}
  const std::string& File() const { return file_; }
  int Line() const { return line_; }

 private:
  std::string file_;
  int line_;
};

// Reads UTF-8 scenario text. `file` names it in errors.
Scenario ParseScenario(std::string_view text, const std::string& file);
// Reads a scenario file (raises ScenarioError when it cannot be read).
Scenario ReadScenarioFile(const std::string& path);

}  // namespace zid::script
