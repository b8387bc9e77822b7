/*
 * Drives the load clients. Run starts one thread per client and, if midway is given, a thread that
 * calls it halfway through; after the duration it sets stop_ and joins them all. Each client logs
 * in once, then repeatedly takes the next slot from a shared atomic counter and runs that slot's
 * bill round and four price queries. Latencies, refusals and ledger entries go into the client's
 * own ClientState, which is merged into the shared result under mutex_ only at the client's end.
 */
#include "load_run.h"

#include <random>
#include <thread>

#include "coordinator/embedded_coordinator.h"
#include "coordinator/testing/test_bills.h"
#include "protocol/services.h"
#include "remote/remote_coordinator.h"

namespace zid::load {

const char* OpName(Op op) {
  switch (op) {
    case Op::Store: return "store";
    case Op::Replace: return "replace";
    case Op::Execute: return "execute";
    case Op::Delete: return "delete";
    case Op::Price: return "price";
  }
  return "?";
}

namespace {

using Clock = std::chrono::steady_clock;
namespace churn = test::churn;

enum class Outcome { Done, Refused, Lost };

// One client's share, merged into the run's result at its end.
struct ClientState {
  ComPtr<remote::RemoteCoordinator> coor;
  std::map<Op, OpStats> ops;
  std::map<std::string, long> refusals;
  Ledger ledger;
  long doneAfterKill = 0;
  const std::atomic<bool>* killed = nullptr;

  // Times one call; a failure is a refusal, or "lost" when its answer never came.
  template <class F>
  Outcome Timed(Op op, F&& call) {
    std::string refusal;
    const auto start = Clock::now();
    const bool ok = call(refusal);
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    OpStats& s = ops[op];
    if (ok) {
      ++s.done;
      s.micros.push_back(micros);
      // killed is set only after midway returns, so a call counts as done after the kill only if
      // it also finished after that point.
      if (killed->load()) ++doneAfterKill;
      return Outcome::Done;
    }
    ++refusals[refusal];
    // A refusal containing the outcome-unknown text marks a lost answer, counted as failed with no
    // latency because no server answered. Other refusals are counted as refused and keep their
    // latency.
    if (refusal.find(remote::kOutcomeUnknownText) != std::string::npos) {
      ++s.failed;
      // The server is down or restarting: give it a moment rather than spin.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return Outcome::Lost;
    }
    ++s.refused;
    s.micros.push_back(micros);
    return Outcome::Refused;
  }

  Outcome Proc2(Op op, CallProc2Code code, const std::string& request, Variant data2,
                Variant* reply = nullptr) {
    return Timed(op, [&](std::string& refusal) {
      std::vector<Variant> args{Variant(CodeValue(code)), Variant(request), std::move(data2)};
      const bool ok = coor->Invoke(dispid::CallProc2, args).AsBool();
      // On success args[1] holds the reply, which for a store is the new bill number. On failure
      // it may hold an array whose first item is the refusal text; otherwise the refusal is left
      // empty.
      if (ok && reply) *reply = args[1];
      if (!ok)
        refusal = args[1].IsArray() && !args[1].Array().items.empty()
                      ? args[1].Array().items[0].AsText()
                      : std::string();
      return ok;
    });
  }

  // Stores the slot's bill, then by the slot replaces, executes or deletes it.
  void Round(int slot, const std::string& employee, const std::string& employeeName) {
    const std::string ym = churn::kYm;
    Variant reply;
    switch (
        Proc2(Op::Store, CallProc2Code::StoreNewBill, ym + "\t3", churn::SlotBill(slot), &reply)) {
      // A lost store may have created a bill whose number nobody learned, so it is only counted,
      // and the round ends either way.
      case Outcome::Lost: ++ledger.uncertainStores; [[fallthrough]];
      case Outcome::Refused: return;
      case Outcome::Done: break;
    }
    const std::string no = reply.AsText();
    // A number given twice to this client is recorded here; numbers repeated across clients are
    // caught when Client merges.
    if (!ledger.stored.emplace(no, slot).second) ledger.twice.push_back(no);
    const auto step = [&](Op op, CallProc2Code code, const std::string& request, Variant data2,
                          std::set<std::string>& done) {
      const Outcome o = Proc2(op, code, request, std::move(data2));
      if (o == Outcome::Done) done.insert(no);
      if (o == Outcome::Lost) ledger.uncertain.insert(no);
      return o == Outcome::Done;
    };
    // The slot picks the steps. Slots with slot%3==1 are replaced first, and a failed replace ends
    // the round; then even slots are executed, and odd slots with slot%3==2 are deleted. For
    // example, slot 4 is replaced then executed, slot 5 deleted, and slot 3 only stored.
    if (slot % 3 == 1 && !step(Op::Replace, CallProc2Code::ReplaceBill, ym + "\t" + no + "\t3",
                               churn::SlotBill(slot, "replaced"), ledger.replaced))
      return;
    if (slot % 2 == 0)
      step(Op::Execute, CallProc2Code::ExecuteBill,
           "3\t" + ym + "\t20240301\t" + employee + "\t" + employeeName + "\t" + no, {},
           ledger.executed);
    else if (slot % 3 == 2)
      step(Op::Delete, CallProc2Code::DeleteBill, ym + "\t" + no, {}, ledger.deleted);
  }

  // Prices of the slot's goods and departments at the slot's minute.
  void Prices(int slot, std::mt19937& random) {
    const churn::Shape shape = churn::ShapeOf(slot);
    char minute[8];
    // The slot also fixes the time. Slot 1500 gives minute "0100" (1500%1440=60, 60/60=1,
    // 1500%60=0) on the day after 20240301.
    std::snprintf(minute, sizeof minute, "%02d%02d", (slot % 1440) / 60, slot % 60);
    const std::string day = Date::Parse("20240301").AddDays(slot / 1440).ToText();
    for (int i = 0; i < 4; ++i) {
      const std::string& goods = shape.goods[random() % shape.goods.size()];
      const std::string& dept = shape.depts[random() % shape.depts.size()];
      Timed(Op::Price, [&](std::string& refusal) {
        try {
          coor->Price(goods, dept, day, minute);
          return true;
        } catch (const std::exception& e) {
          refusal = e.what();
          return false;
        }
      });
    }
  }
};

// Logs in; while the server answers busy (it takes a few logins at a time), again a little
// later, as a till starting with the others would.
ComPtr<remote::RemoteCoordinator> Connect(const remote::RemoteOptions& o) {
  // Only busy or other Error failures retry, 100 ms apart, for up to 101 tries; a refused login is
  // rethrown at once.
  for (int attempt = 0;; ++attempt) {
    try {
      return remote::RemoteCoordinator::Connect(o);
    } catch (const remote::LoginRefused&) {
      throw;
    } catch (const Error&) {
      if (attempt == 100) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
}

}  // namespace

RunResult LoadRun::Run(const std::function<void()>& midway) {
  RunResult result;
  const auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int i = 0; i < options_.clients; ++i)
    threads.emplace_back([this, i, &result] { Client(i, result); });
  std::thread killer;
  if (midway)
    killer = std::thread([&] {
      std::this_thread::sleep_for(options_.duration / 2);
      try {
        midway();
      } catch (const std::exception& e) {
        std::lock_guard lock(mutex_);
        result.fatal.push_back(std::string("服务器没有重新启动：") + e.what());
      }
      killed_ = true;
    });
  std::this_thread::sleep_for(options_.duration);
  // Clients see stop_ only between rounds, so each finishes its current round and prices before
  // its thread ends.
  stop_ = true;
  for (std::thread& t : threads) t.join();
  if (killer.joinable()) killer.join();
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return result;
}

void LoadRun::Client(int index, RunResult& into) {
  ClientState c;
  c.killed = &killed_;
  try {
    remote::RemoteOptions o;
    o.address = options_.addresses[static_cast<size_t>(index) % options_.addresses.size()];
    o.employee = options_.employee;
    o.password = demo::Password(options_.employee);
    o.keepPassword = true;  // logs in again after the server restarted
    o.deadline = std::chrono::seconds(30);
    c.coor = Connect(o);
    std::mt19937 random(static_cast<unsigned>(index));
    while (!stop_) {
      // Each slot is handed out once across all clients, so every round works on a different
      // slot's bill.
      const int slot = nextSlot_++;
      c.Round(slot, options_.employee, c.coor->EmployeeName());
      c.Prices(slot, random);
    }
  } catch (const std::exception& e) {
    // A client that fails leaves its loop but still merges what it recorded.
    ++c.refusals[std::string("客户端停止：") + e.what()];
    std::lock_guard lock(mutex_);
    into.fatal.push_back(e.what());
  }
  std::lock_guard lock(mutex_);
  for (auto& [op, s] : c.ops) {
    OpStats& to = into.ops[op];
    to.micros.insert(to.micros.end(), s.micros.begin(), s.micros.end());
    to.done += s.done;
    to.refused += s.refused;
    to.failed += s.failed;
  }
  for (const auto& [text, n] : c.refusals) into.refusals[text] += n;
  Ledger& l = into.ledger;
  for (const auto& [no, slot] : c.ledger.stored)
    if (!l.stored.emplace(no, slot).second) l.twice.push_back(no);
  l.twice.insert(l.twice.end(), c.ledger.twice.begin(), c.ledger.twice.end());
  for (auto [from, to] : {std::pair{&c.ledger.replaced, &l.replaced},
                          {&c.ledger.executed, &l.executed},
                          {&c.ledger.deleted, &l.deleted},
                          {&c.ledger.uncertain, &l.uncertain}})
    to->insert(from->begin(), from->end());
  l.uncertainStores += c.ledger.uncertainStores;
  into.doneAfterKill.push_back(c.doneAfterKill);
}

}  // namespace zid::load
