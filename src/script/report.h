#pragma once
// The tally of a run: checks that passed, and failures printed as they happen in the form
// `file:line: expected ..., actual ...`.

#include <ostream>
#include <string>
#include <string_view>

namespace zid::script {

class Report {
 public:
  explicit Report(std::ostream& out) : out_(out) {}

  void Pass() { ++passed_; }
  void Fail(const std::string& file, int line, const std::string& expected,
            const std::string& actual);
  // A scenario that could not be read or run at all.
  void Error(const std::string& message);
  // The tally and printed failures of a scenario run elsewhere (in a child process).
  void Add(int passed, int failed, std::string_view printed);

  int Passed() const { return passed_; }
  int Failed() const { return failed_; }
  // "N passed, N failed"
  std::string Summary() const;

 private:
  std::ostream& out_;
  int passed_ = 0;
  int failed_ = 0;
};

// A text in quotes with line breaks, tabs, quotes and backslashes escaped, as a scenario
// writes it, so a failure stays on one line.
std::string Quote(std::string_view text);

}  // namespace zid::script
