// Cost of the settings file as the windows use it: every read opens, decodes and closes the
// file, and restoring the column layouts of a window reads one key per column.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gbk.h"
#include "platform/ini_file.h"

namespace {

// A settings file like a busy installation's: 6 sections of 40 column keys in GBK.
std::filesystem::path MakeSettingsFile() {
  std::string dir = (std::filesystem::temp_directory_path() / "zid-bench-XXXXXX").string();
  if (!::mkdtemp(dir.data())) std::abort();
  std::string text;
  for (int s = 0; s < 6; ++s) {
    text += "[TenorPriceBill_" + std::to_string(s) + "]\r\n";
    for (int k = 0; k < 40; ++k) text += "列标题" + std::to_string(k) + "|限时限量价格=1,64\r\n";
  }
  const auto path = std::filesystem::path(dir) / "Quorvelpos.ini";
  std::ofstream(path, std::ios::binary) << zid::Utf8ToGbk(text);
  return path;
}

void BM_ReadOneKey(benchmark::State& state) {
  const auto path = MakeSettingsFile();
  const zid::IniFile ini(path);
  for (auto _ : state)
    benchmark::DoNotOptimize(ini.ReadString("TenorPriceBill_5", "列标题39|限时限量价格", ""));
  std::filesystem::remove_all(path.parent_path());
}
BENCHMARK(BM_ReadOneKey)->Unit(benchmark::kMicrosecond);

void BM_WriteOneKey(benchmark::State& state) {
  const auto path = MakeSettingsFile();
  const zid::IniFile ini(path);
  int i = 0;
  for (auto _ : state)
    ini.WriteString("TenorPriceBill_3", "列标题20|限时限量价格", std::to_string(++i));
  std::filesystem::remove_all(path.parent_path());
}
BENCHMARK(BM_WriteOneKey)->Unit(benchmark::kMicrosecond);

// A whole 40-column layout in one write.
void BM_WriteLayout(benchmark::State& state) {
  const auto path = MakeSettingsFile();
  const zid::IniFile ini(path);
  zid::IniFile::KeyValues layout;
  for (int k = 0; k < 40; ++k) layout.emplace_back("列标题" + std::to_string(k), "1,80");
  for (auto _ : state) ini.WriteStrings("TenorPriceBill_3", layout);
  std::filesystem::remove_all(path.parent_path());
}
BENCHMARK(BM_WriteLayout)->Unit(benchmark::kMicrosecond);

void BM_Utf8ToGbk(benchmark::State& state) {
  std::string text;
  while (text.size() < 4096) text += "限时限量定价单 ABC-123 商品编码, ";
  for (auto _ : state) benchmark::DoNotOptimize(zid::Utf8ToGbk(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf8ToGbk);

}  // namespace

BENCHMARK_MAIN();
