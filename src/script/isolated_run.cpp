/*
 * Runs one scenario in a forked child and merges its outcome into the parent's report. The child
 * writes its failure lines through an unbuffered stream into a pipe, and ends with a kTally line
 * carrying its passed and failed counts. The parent reads the pipe until end of file or the
 * deadline, kills the child if time runs out, and reaps it. It then cuts the tally off the text
 * and hands the counts and the remaining text to Report::Add. When the tally is missing or time
 * ran out, it adds an error naming the cause and the scratch folder.
 */
#include "script/isolated_run.h"

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <sstream>
#include <streambuf>

#include "platform/errors.h"

namespace zid::script {
namespace {

// The line that ends a child's output: its tally.
constexpr std::string_view kTally =
    "\x1f"
    "tally ";

// An output stream buffer that writes straight to a file descriptor, so that what a child
// printed before it crashed has reached the parent.
class FdBuf : public std::streambuf {
 public:
  explicit FdBuf(int fd) : fd_(fd) {}

 protected:
  // Called with eof as a flush request, which succeeds without doing anything. Any other character
  // goes out at once through xsputn.
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return 0;
    const char ch = static_cast<char>(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
  }
  // Nothing is buffered, so each call reaches the pipe before it returns. Interrupted and partial
  // writes are retried. An error or a zero-byte write ends the loop, and the count written so far
  // is returned.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    std::streamsize done = 0;
    while (done < n) {
      const ssize_t w = ::write(fd_, s + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) break;
      done += w;
    }
    return done;
  }

 private:
  int fd_;
};

// Never returns. Errors from the run become failure lines, and the tally is written last, so the
// parent finds it at the end of the text.
[[noreturn]] void RunChild(const Scenario& scenario, ScriptHost& host, const RunSettings& settings,
                           const std::filesystem::path& scratch, int fd) {
  FdBuf buf(fd);
  std::ostream out(&buf);
  Report report(out);
  try {
    ScenarioRun(scenario, host, settings, report, scratch).Run();
  } catch (const std::exception& e) {
    report.Error(scenario.file + ": " + e.what());
  }
  out << kTally << report.Passed() << ' ' << report.Failed() << '\n';
  // _exit skips flushing the standard streams, so whatever the scenario wrote to them is flushed
  // here by hand.
  std::cout.flush();
  std::cerr.flush();
  ::_exit(0);  // the parent's state (library, hosts) is the parent's to tear down
}

// Reads the child's output until it closes the pipe or the time is up.
bool ReadUntil(int fd, std::chrono::steady_clock::time_point deadline, std::string& text) {
  // Returns true when the child closed its end of the pipe. Returns false when the deadline passed
  // first, even if more output was on its way.
  char chunk[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    // Waits at most one second at a time, so the deadline is checked again at least once a second.
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno == EINTR) continue;
    // A timeout or a poll error only goes round the loop again; the deadline check above ends it.
    if (ready <= 0) continue;
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    // A read of zero bytes means every write end is closed: the child has exited or closed the
    // pipe.
    if (n <= 0) return true;
    text.append(chunk, static_cast<size_t>(n));
  }
}

}  // namespace

void RunIsolated(const Scenario& scenario, ScriptHost& host, const RunSettings& settings,
                 int seconds, Report& report) {
  const std::filesystem::path scratch = MakeScratchFolder();
  int fds[2];
  if (::pipe(fds) != 0) throw Error(std::string("cannot make a pipe: ") + std::strerror(errno));
  // Buffered output would otherwise be copied into the child and printed twice.
  std::cout.flush();
  const pid_t pid = ::fork();
  if (pid < 0) throw Error(std::string("cannot start a process: ") + std::strerror(errno));
  if (pid == 0) {
    ::close(fds[0]);
    // The child never comes back from RunChild, so the code below runs only in the parent.
    RunChild(scenario, host, settings, scratch, fds[1]);
  }
  ::close(fds[1]);
  std::string text;
  // The parent closed its own write end just above. Without that, the pipe would never report end
  // of file and every run would wait out the full deadline.
  const bool ended =
      ReadUntil(fds[0], std::chrono::steady_clock::now() + std::chrono::seconds(seconds), text);
  ::close(fds[0]);
  // Killed only on timeout. waitpid then reaps the child in every case, retrying when a signal
  // interrupts it.
  if (!ended) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }

  // The last marker is taken, and the two numbers after it are parsed; erasing from the marker
  // keeps it out of the printed text. Example: text ending in the kTally line followed by "4 1"
  // gives passed 4 and failed 1.
  const size_t tally = text.rfind(kTally);
  int passed = 0, failed = 0;
  if (tally != std::string::npos) {
    std::istringstream(text.substr(tally + kTally.size())) >> passed >> failed;
    text.erase(tally);
  }
  report.Add(passed, failed, text);
  // Only a child that ended in time and wrote its tally counts as a clean run. Every other case
  // adds one error, and Error adds one to the failed count.
  if (ended && tally != std::string::npos) return;
  std::string why;
  if (!ended)
    why = "did not end within " + std::to_string(seconds) + " s and was stopped";
  else if (WIFSIGNALED(status))
    why = "crashed (signal " + std::to_string(WTERMSIG(status)) + ", " +
          ::strsignal(WTERMSIG(status)) + ")";
  else
    why = "ended unexpectedly (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
  report.Error(scenario.file + ": " + why + "; scratch folder kept: " + scratch.string());
}

}  // namespace zid::script
