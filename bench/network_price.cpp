// The price in effect over the network: a server in this process on loopback (plain text),
// 1,000,000 prices in effect, one client connection per thread asking random goods, stores
// and moments; against the same questions asked in process, one price query per thread.
// Each thread's p50 and p99 are averaged over the threads.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "coordinator/embedded_coordinator.h"
#include "coordinator/price_query.h"
#include "remote/remote_coordinator.h"
#include "server/server.h"
#include "support/least.h"
#include "support/price_database.h"

namespace zid {
namespace {

using Clock = std::chrono::steady_clock;

// Started once and left running to the end of the process.
server::CoordinatorServer& Server() {
  static server::CoordinatorServer* s = [] {
    server::ServeOptions o;
    o.listen = "127.0.0.1:0";
    o.database = bench::PriceDatabase();
    return new server::CoordinatorServer(o);
  }();
  return *s;
}

ComPtr<remote::RemoteCoordinator> Connect() {
  remote::RemoteOptions o;
  o.address = Server().Address();
  o.employee = "8001";
  o.password = demo::Password("8001");
  return remote::RemoteCoordinator::Connect(o);
}

void Latencies(benchmark::State& state, std::vector<double>& micros) {
  const auto at = [&](double p) {
    const size_t k = static_cast<size_t>(p * static_cast<double>(micros.size() - 1));
    std::nth_element(micros.begin(), micros.begin() + static_cast<long>(k), micros.end());
    return micros[k];
  };
  if (micros.empty()) return;
  state.counters["p50_us"] = benchmark::Counter(at(0.5), benchmark::Counter::kAvgThreads);
  state.counters["p99_us"] = benchmark::Counter(at(0.99), benchmark::Counter::kAvgThreads);
  state.counters["qps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Asks `ask` for each question, timing each.
template <class Ask>
void Run(benchmark::State& state, Ask&& ask) {
  bench::PriceQuestions questions(static_cast<unsigned>(7 + state.thread_index()));
  std::vector<double> micros;
  micros.reserve(1 << 16);
  std::size_t limited = 0;
  for (auto _ : state) {
    const bench::PriceQuestion q = questions.Next();
    const auto start = Clock::now();
    limited += ask(q) ? 1 : 0;
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  benchmark::DoNotOptimize(limited);
  Latencies(state, micros);
}

void BM_NetworkPrice(benchmark::State& state) {
  ComPtr<remote::RemoteCoordinator> coor = Connect();
  Run(state, [&](const bench::PriceQuestion& q) {
    return coor->Price(q.goods, q.dept, q.date, q.time).limited;
  });
}

void BM_InProcessPrice(benchmark::State& state) {
  coord::PriceQuery query(bench::PriceDatabase());
  Run(state, [&](const bench::PriceQuestion& q) {
    return query.At(q.goods, q.dept, q.date, q.time).limited;
  });
}

void Least3(benchmark::internal::Benchmark* b) {
  b->UseRealTime()->MinTime(2)->Repetitions(3)->ComputeStatistics("min", bench::Least);
  b->ReportAggregatesOnly();
}

BENCHMARK(BM_NetworkPrice)->Unit(benchmark::kMicrosecond)->Threads(1)->Threads(8)->Apply(Least3);
BENCHMARK(BM_InProcessPrice)->Unit(benchmark::kMicrosecond)->Threads(1)->Threads(8)->Apply(Least3);

}  // namespace
}  // namespace zid
BENCHMARK_MAIN();
