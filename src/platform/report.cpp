/*
 * Keeps the variables a caller sets on a report and fills bracketed names in band texts. Date,
 * Time, Page# and TotalPages# come from a PrintStamp, which StampNow takes, and from the page
 * numbers passed in. Any other name comes from Report::Variable.
 */
#include "platform/report.h"

#include <time.h>

#include <cstdio>
#include <ctime>

namespace zid {

void Report::SetVariable(std::string_view name, std::string value) {
  // Setting a name twice keeps the last value.
  variables_.insert_or_assign(std::string(name), std::move(value));
}

std::string Report::Variable(std::string_view name) const {
  // The std::less<> comparator lets find take the string_view without building a std::string.
  const auto it = variables_.find(name);
  return it == variables_.end() ? std::string() : it->second;
}

PrintStamp StampNow() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char date[48], time[48];
  // tm_year counts from 1900 and tm_mon from 0, hence the additions.
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return {date, time};
}

std::string ExpandVariables(std::string_view text, const Report& report, const PrintStamp& stamp,
                            int page, int pageCount) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t open = text.find('[', pos);
    // Without a '[' close is npos as well, so one test ends the loop both for no '[' and for a '['
    // with no ']'; the rest is appended unchanged after the loop.
    const size_t close = open == std::string_view::npos ? open : text.find(']', open);
    if (close == std::string_view::npos) break;
    out.append(text, pos, open - pos);
    // On page 3, "p[Page#]" gives "p3"; "[[X]" reads the name "[X", which is looked up as a
    // variable.
    const std::string_view name = text.substr(open + 1, close - open - 1);
    if (name == "Date") {
      out += stamp.date;
    } else if (name == "Time") {
      out += stamp.time;
    } else if (name == "Page#") {
      out += std::to_string(page);
    } else if (name == "TotalPages#") {
      out += std::to_string(pageCount);
    } else {
      out += report.Variable(name);
    }
    // Scanning resumes after the ']', so a value that was put in is never scanned again.
    pos = close + 1;
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace zid
