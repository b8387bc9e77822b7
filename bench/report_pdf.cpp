// A report of 1,000 rows from a data grid (float fields "0.00", every fifth name wrapping),
// laid out, and printed to a PDF file with the Qt backend (offscreen platform).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <filesystem>

#include "platform/client_data_set.h"
#include "platform/data_set_source.h"
#include "platform/grid_report.h"
#include "platform/report_layout.h"
#include "qt/report_painter.h"
#include "support/least.h"

namespace {

// Builds the benchmark's report: a six-field data set of 1,000 rows shown through a grid with
// float values at two decimals, then turned into a report by GridReport.
zid::Report ThousandRows() {
  using zid::FieldType;
  zid::ClientDataSet ds;
  ds.AddField("f_spbm", FieldType::Text, 13);
  ds.AddField("f_spmc", FieldType::Text, 120);
  ds.AddField("f_bmbm", FieldType::Text, 10);
  ds.AddField("f_jj", FieldType::Float);
  ds.AddField("f_xsdj", FieldType::Float);
  ds.AddField("f_mll", FieldType::Float);
  ds.CreateDataSet();
  for (int i = 1; i <= 1000; ++i) {
    char code[16];
    // Zero-padded to eleven digits after the prefix, giving 13 characters to fit the field: row 7
    // becomes 6900000000007.
    std::snprintf(code, sizeof code, "69%011d", i);
    const std::string name =
        i % 5 == 0 ? "进口特级冷榨初榨橄榄油礼盒装五升家庭实惠组合装" : "商品" + std::to_string(i);
    // Row 5's sale price is 6 and shows as 6.00; the last field is -3.25 on every row.
    ds.AppendRecord({code, name, "0101", i * 1.005, i * 1.2, -3.25});
  }
  zid::DataSetSource source(ds);
  source.SetFloatDecimals(2);
  zid::DataGrid grid("dgd0");
  grid.SetDataSource(&source);
  grid.AddColumn("f_spbm", "商品编码", 100);
  grid.AddColumn("f_spmc", "商品名称", 160);
  grid.AddColumn("f_bmbm", "部门编码", 60);
  grid.AddColumn("f_jj", "进价", 60);
  grid.AddColumn("f_xsdj", "售价", 60);
  grid.AddColumn("f_mll", "毛利率", 60);
  zid::Report report = zid::GridReport(grid);
  // The grid is detached from source before source and ds are destroyed on return.
  grid.SetDataSource(nullptr);
  report.SetVariable("Title", "1负毛利商品");
  return report;
}

void BM_LayOutReport1000Rows(benchmark::State& state) {
  const zid::Report report = ThousandRows();
  // The report is built once outside the loop, so each iteration times only the layout.
  for (auto _ : state) benchmark::DoNotOptimize(zid::LayOutReport(report).PageCount());
}
BENCHMARK(BM_LayOutReport1000Rows)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", zid::bench::Least)
    ->ReportAggregatesOnly();

void BM_ReportToPdf1000Rows(benchmark::State& state) {
  const zid::Report report = ThousandRows();
  const std::string path =
      (std::filesystem::temp_directory_path() / "zid_bench_report.pdf").string();
  for (auto _ : state) {
    // Each iteration overwrites the same file with a fresh stamp; a failed write skips the
    // benchmark.
    if (!zid::SaveReportPdf(report, path, zid::StampNow())) {
      state.SkipWithError("cannot write the PDF");
      break;
    }
  }
  // The page count needs one more layout, done after the timed loop.
  state.counters["pages"] = zid::LayOutReport(report).PageCount();
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReportToPdf1000Rows)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", zid::bench::Least)
    ->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
  // Offscreen unless the caller already chose a platform; it must be set before QGuiApplication is
  // built.
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
