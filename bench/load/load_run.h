#pragma once
// The load run's clients: each logs in to a server as an employee and, until the run ends,
// stores slot bills, replaces, executes or deletes them and asks prices in effect. What each
// call did is written to a ledger, so the database can be checked against it afterwards; what
// it cost goes to per-operation latencies.

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace zid::load {

enum class Op { Store, Replace, Execute, Delete, Price };
inline constexpr Op kOps[] = {Op::Store, Op::Replace, Op::Execute, Op::Delete, Op::Price};
const char* OpName(Op op);

// What the clients know happened. A call that failed on the connection may or may not have
// been done: its bill is "uncertain" for that step and may be found either way.
struct Ledger {
  std::map<std::string, int> stored;  // number -> slot, for every number given
  std::vector<std::string> twice;     // numbers given more than once
  std::set<std::string> replaced, executed, deleted;
  std::set<std::string> uncertain;  // a replace, execute or delete of it may have happened
  int uncertainStores = 0;          // stores whose answer was lost
};

struct OpStats {
  std::vector<double> micros;  // of calls the server answered, done or refused
  long done = 0, refused = 0, failed = 0;
};

struct RunResult {
  Ledger ledger;
  std::map<Op, OpStats> ops;
  std::map<std::string, long> refusals;  // text -> count (server refusals and lost connections)
  std::vector<long> doneAfterKill;       // per client: calls done after the kill
  std::vector<std::string> fatal;        // clients that stopped before the end, and why
  double seconds = 0;
};

struct RunOptions {
  std::vector<std::string> addresses;  // clients are spread over them
  int clients = 16;
  std::chrono::seconds duration{60};
  std::string employee = "8001";
};

class LoadRun {
 public:
  explicit LoadRun(RunOptions options) : options_(std::move(options)) {}
  // Runs the clients for the duration; `midway` is called once on its own thread halfway
  // through (the kill), and calls done after it returns are counted per client.
  RunResult Run(const std::function<void()>& midway);

 private:
  void Client(int index, RunResult& into);

  const RunOptions options_;
  std::atomic<int> nextSlot_{0};
  std::atomic<bool> stop_{false}, killed_{false};
  std::mutex mutex_;
};

}  // namespace zid::load
