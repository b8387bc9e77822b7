// The string grid at the sizes of the pricing window's department grid: bulk fills, line
// inserts and removals in the middle, and typing into a cell.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/form.h"
#include "platform/string_grid.h"

namespace {

constexpr int kCols = 43;

void Fill(zid::StringGrid& grid, int rows) {
  grid.BeginUpdate();
  // Two fixed rows, the requested data rows, and one more row after them; data fills rows 2 to
  // rows+1, and each cell holds r*43+c, so row 2 column 0 holds 86.
  grid.SetRowCount(rows + 3);
  for (int r = 2; r < rows + 2; ++r) {
    for (int c = 0; c < kCols; ++c) grid.SetCell(c, r, std::to_string(r * kCols + c));
  }
  grid.EndUpdate();
}

void BM_BulkFill(benchmark::State& state) {
  for (auto _ : state) {
    // The grid is made and subscribed inside the loop, so construction and the change
    // notifications are timed together with the fill.
    zid::StringGrid grid("acg_bm", kCols, 3);
    grid.SetFixedRows(2);
    int notified = 0;
    grid.Subscribe([&](const zid::Change&) { ++notified; });
    Fill(grid, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(notified);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * kCols);
}
BENCHMARK(BM_BulkFill)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_InsertRemoveMiddle(benchmark::State& state) {
  zid::StringGrid grid("acg_bm", kCols, 3);
  grid.SetFixedRows(2);
  Fill(grid, static_cast<int>(state.range(0)));
  // Inserting and then removing at the same row keeps the row count fixed, so every iteration sees
  // the same grid: 1,000 rows give 1,003 rows and a middle of 501.
  const int middle = grid.RowCount() / 2;
  for (auto _ : state) {
    grid.InsertRows(middle);
    grid.RemoveRows(middle);
  }
}
BENCHMARK(BM_InsertRemoveMiddle)->Arg(1000)->Arg(10000)->Arg(50000);

void BM_TypeIntoCell(benchmark::State& state) {
  zid::Form form("FrmBench");
  form.Show();
  auto& grid = form.Add<zid::StringGrid>("acg_bm", kCols, 3);
  grid.SetFixedRows(2);
  grid.SetEditingOn(true);
  Fill(grid, 10000);
  grid.SetCurrent(23, 5000);
  for (auto _ : state) {
    grid.UserType("12.5");
    grid.UserKey(zid::VK_ESCAPE);
  }
}
BENCHMARK(BM_TypeIntoCell);

}  // namespace

BENCHMARK_MAIN();
