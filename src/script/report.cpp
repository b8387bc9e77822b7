/*
 * Report counts passes and failures and writes each failure line to its stream as it happens.
 * Quote formats texts for those lines.
 */
#include "script/report.h"

namespace zid::script {

void Report::Fail(const std::string& file, int line, const std::string& expected,
                  const std::string& actual) {
  ++failed_;
  // Every failure takes exactly one output line, as long as the expected and actual texts were put
  // through Quote.
  out_ << file << ':' << line << ": expected " << expected << ", actual " << actual << '\n';
}

void Report::Error(const std::string& message) {
  ++failed_;
  out_ << message << '\n';
}

// Adds a child's counts to this tally and prints its text verbatim, with no newline added.
void Report::Add(int passed, int failed, std::string_view printed) {
  passed_ += passed;
  failed_ += failed;
  out_ << printed;
}

std::string Report::Summary() const {
  return std::to_string(passed_) + " passed, " + std::to_string(failed_) + " failed";
}

// Escapes only newline, tab, carriage return, quote and backslash; every other byte, UTF-8
// included, passes through. Example: a"b followed by a line break gives "a\"b\n" with a literal
// backslash-n.
std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

}  // namespace zid::script
