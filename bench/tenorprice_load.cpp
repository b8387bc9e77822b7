// The pricing window on a bill of 2,000 goods priced in 50 departments (100,000 department
// lines) stored in the embedded coordinator: LoadBill against the coordinator's own load of
// the same bill (its CallProc2 11 alone), and one switch between goods lines.

#include <benchmark/benchmark.h>

#include "common/coor_gateway.h"
#include "support/big_bill.h"
#include "support/least.h"
#include "tenorprice/grid_columns.h"

namespace zid {
namespace {

using bench::BigBill;
using bench::Bill;
using bench::kGoods;
using bench::kYm;
using bench::Window;

void BM_CoordinatorLoad(benchmark::State& state) {
  BigBill& bill = Bill();
  for (auto _ : state) {
    Variant data1(LoadBillRequest{kYm, bill.billNo, bill::kBillType, "8001"}.Text());
    Variant data2;
    if (!CallProc2(*bill.coor, CallProc2Code::LoadBill, data1, data2))
      state.SkipWithError("load failed");
    benchmark::DoNotOptimize(data2);
  }
}

void BM_LoadBill(benchmark::State& state) {
  TFrmTenorPrice& w = Window();
  for (auto _ : state) w.LoadBill();
  state.counters["lines"] = static_cast<double>(w.DBGrid1->RowCount());
  state.counters["goods"] = static_cast<double>(w.acg_sp->RowCount() - 20);
}

void BM_GoodsRowSwitch(benchmark::State& state) {
  TFrmTenorPrice& w = Window();
  int row = 1;
  for (auto _ : state) {
    row = row == 1 ? kGoods / 2 : 1;
    if (!w.acg_sp->SetCurrent(sp::kName, row)) state.SkipWithError("row change refused");
  }
  state.counters["deptLines"] = static_cast<double>(w.acg_bm->LastBodyRow() - 1);
}

// The least of five runs: what the work takes when the shared machine lets it.
BENCHMARK(BM_CoordinatorLoad)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", bench::Least)
    ->ReportAggregatesOnly();
BENCHMARK(BM_LoadBill)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", bench::Least)
    ->ReportAggregatesOnly();
BENCHMARK(BM_GoodsRowSwitch)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", bench::Least)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace zid
