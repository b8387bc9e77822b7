// The main of the benchmarks that load large tables. Freed memory stays in the process, as it
// does in a program that keeps running, so that each iteration measures the work and not the
// kernel handing out and zeroing hundreds of megabytes of fresh pages (which swings widely on a
// shared machine); it also makes mallinfo2 count every block.

#include <benchmark/benchmark.h>
#include <malloc.h>

int main(int argc, char** argv) {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
