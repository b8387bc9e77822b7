// The dialect rewriter on subqueries nested `top` in `top`: the time per level stays flat as
// the nesting deepens (state.SetComplexityN reports the fitted order).

#include <benchmark/benchmark.h>

#include <string>

#include "coordinator/sql_dialect.h"

namespace {

std::string NestedTops(int levels) {
  std::string sql;
  for (int i = 0; i < levels; ++i) sql += "select top 1 * from (";
  sql += "select 1";
  return sql + std::string(static_cast<size_t>(levels), ')');
}

void BM_RewriteNestedTops(benchmark::State& state) {
  const std::string sql = NestedTops(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(zid::coord::RewriteDialect(sql));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RewriteNestedTops)
    ->RangeMultiplier(4)
    ->Range(1250, 80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
