// Loading 500,000 department price lines into a ClientDataSet with its goods index active,
// against the floor of copying the same cells into plain structs, and visiting the lines
// of one goods through the index.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/client_data_set.h"
#include "support/least.h"

namespace zid {
namespace {

constexpr int kGoods = 10000;
constexpr int kDepts = 50;

// Built once on first call. The order of the fields here must match the order of the SetXxx calls
// in MakeLines and the order of the reads in CopyOut. Text fields take size 20 unless a size is
// given.
const std::vector<FieldDef>& LineFields() {
  static const std::vector<FieldDef> defs = [] {
    std::vector<FieldDef> d;
    auto text = [&](const char* n, int size = 20) { d.push_back({n, FieldType::Text, size}); };
    auto integer = [&](const char* n) { d.push_back({n, FieldType::Integer, 0}); };
    auto real = [&](const char* n) { d.push_back({n, FieldType::Float, 0}); };
    text("f_spbm"), text("f_bmbm"), text("f_bmmc"), integer("f_plxh"), real("f_zhjj");
    real("f_xsdj"), real("f_hyj"), real("f_zdsj"), integer("f_bmlx"), text("f_djh");
    real("f_yzhjj"), real("f_yxsdj"), real("f_yzdsj"), real("f_yhyj"), real("f_pfj");
    integer("f_jgfs"), text("f_qsrq", 8), text("f_jsrq", 8), text("f_qssj", 4);
    text("f_jssj", 4), real("f_xlsl"), real("f_xdsl"), real("f_xsxl_xsdj"), text("f_flbm");
    text("f_sphh"), integer("f_xc"), real("f_tgj"), real("f_yxljg"), real("f_ytgj");
    real("f_sl"), integer("f_fmbz"), real("f_sdxl"), text("f_jyztbm", 4);
    text("f_jyztmc", 34), text("f_yqsrq"), text("f_yjsrq"), integer("f_yxc"), real("f_yxdsl");
    return d;
  }();
  return defs;
}

// d runs 0..49. d % 10 picks the numeral and d / 10 picks the kind, so d = 23 gives num[3] with
// kind[2]. With kDepts at 50, d / 10 stays below the five kinds.
std::string DeptName(int d) {
  static const char* num[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
  static const char* kind[] = {"百货门店", "超市门店", "便利店", "购物中心", "生活广场"};
  return std::string("第") + num[d % 10] + kind[d / 10];
}

// Callers apply the integer percentage first, so it truncates before this division. For example,
// price 17500 gives 17500 * 8 / 10 = 14000, which becomes 140.0.
double Cents(int n) {
  return n / 100.0;
}

// How the rows of a packet come.
enum Arrangement {
  kIndexOrder = 0,  // index order (goods code, ordering number, category, kind, department)
  kShuffled = 1,    // a fixed random order
  kBillOrder = 2,   // as a bill is entered: goods in random order, each goods' lines together
};

// Each value in order is a row number r, meaning goods r / kDepts and department r % kDepts. Both
// shuffles use seed 42, so every run gets the same packet.
PacketPtr MakeLines(Arrangement arrangement) {
  std::vector<int> order(kGoods * kDepts);
  std::iota(order.begin(), order.end(), 0);
  if (arrangement == kShuffled) std::shuffle(order.begin(), order.end(), std::mt19937(42));
  if (arrangement == kBillOrder) {
    std::vector<int> goods(kGoods);
    std::iota(goods.begin(), goods.end(), 0);
    std::shuffle(goods.begin(), goods.end(), std::mt19937(42));
    // Position i takes department i % 50 of the (i / 50)-th shuffled goods. Positions 0..49 are
    // therefore all the lines of one goods, in department order.
    for (int i = 0; i < kGoods * kDepts; ++i) order[i] = goods[i / kDepts] * kDepts + i % kDepts;
  }
  PacketBuilder b(LineFields());
  b.Reserve(order.size());
  for (int row : order) {
    const int g = row / kDepts, d = row % kDepts;
    // Department code: "0" + (1 + d / 10) + (10 + d % 10). For d = 23 this is "0" "3" "13" =
    // "0313", and f_flbm later takes its first two characters, "03".
    const std::string dept = "0" + std::to_string(1 + d / 10) + std::to_string(10 + d % 10);
    // Price in cents, from 500 up to 20499. For g = 1000, 37000 % 20000 = 17000, so the price is
    // 17500.
    const int price = 500 + (g * 37) % 20000;
    b.AddRow();
    // f walks the fields in LineFields order. A missing or extra Set here shifts every later cell
    // into the wrong field.
    int f = 0;
    b.SetText(f++, std::to_string(100100000 + g));
    b.SetText(f++, dept);
    b.SetText(f++, DeptName(d));
    b.SetInt(f++, d + 1);
    b.SetFloat(f++, Cents(price * 8 / 10));
    b.SetFloat(f++, Cents(price));
    b.SetFloat(f++, Cents(price - 10));
    b.SetFloat(f++, Cents(price * 9 / 10));
    b.SetInt(f++, 1);
    b.SetText(f++, "9000000123");
    // Fills the five fields f_yzhjj through f_pfj with price, price+1, …, price+4.
    for (int k = 0; k < 5; ++k) b.SetFloat(f++, Cents(price + k));
    b.SetInt(f++, d % 2);
    b.SetText(f++, "20261201");
    b.SetText(f++, "20261231");
    b.SetText(f++, "0800");
    b.SetText(f++, "2200");
    b.SetFloat(f++, 100);
    b.SetFloat(f++, 5);
    b.SetFloat(f++, Cents(price * 85 / 100));
    b.SetText(f++, dept.substr(0, 2));
    b.SetText(f++, "69" + std::to_string(10000000 + g));
    b.SetInt(f++, 3);
    b.SetFloat(f++, Cents(price * 7 / 10));
    b.SetFloat(f++, Cents(price * 85 / 100));
    b.SetFloat(f++, Cents(price * 7 / 10));
    b.SetFloat(f++, 13);
    b.SetInt(f++, 0);
    b.SetFloat(f++, 20);
    b.SetText(f++, "01");
    b.SetText(f++, "正常营业");
    b.SetText(f++, "20261101");
    b.SetText(f++, "20261130");
    b.SetInt(f++, 2);
    b.SetFloat(f++, 4);
  }
  return b.Build();
}

// The static array builds all three packets on the first call, outside any timed region.
// arrangement is used unchecked as an index, so it must be 0, 1 or 2.
const PacketPtr& Lines(std::int64_t arrangement) {
  static const PacketPtr made[] = {MakeLines(kIndexOrder), MakeLines(kShuffled),
                                   MakeLines(kBillOrder)};
  return made[arrangement];
}

// The index is set active after CreateDataSet, so SetData loads rows into a maintained index
// ordered by goods code first.
std::unique_ptr<ClientDataSet> NewLineSet() {
  auto ds = std::make_unique<ClientDataSet>("cdslsdzb");
  for (const auto& f : LineFields()) ds->AddField(f.name, f.type, f.size);
  ds->AddIndex("cdslsdzbIndex1", "f_spbm;f_plxh;f_flbm;f_bmlx;f_bmbm");
  ds->CreateDataSet();
  ds->SetIndexName("cdslsdzbIndex1");
  return ds;
}

std::size_t HeapInUse() {
  return mallinfo2().uordblks;
}

// Each iteration times only SetData. Building the empty set, measuring the heap and destroying the
// set are all paused.
void BM_SetData(benchmark::State& state) {
  const PacketPtr& packet = Lines(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto ds = NewLineSet();
    const std::size_t before = HeapInUse();
    state.ResumeTiming();
    ds->SetData(packet);
    state.PauseTiming();
    // Overwritten on each iteration, so the reported figure is the heap growth of the last load
    // only.
    bytes = HeapInUse() - before;
    benchmark::DoNotOptimize(ds->RecordCount());
    ds.reset();
    state.ResumeTiming();
  }
  // Heap growth from the load, divided by the 500,000 rows.
  state.counters["bytes_per_line"] = static_cast<double>(bytes) / packet->RowCount();
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(packet->RowCount()));
}
BENCHMARK(BM_SetData)
    ->ArgName("arrangement")
    ->Arg(kIndexOrder)
    ->Arg(kShuffled)
    ->Arg(kBillOrder)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::Least);

// The floor: the same cells into a vector of plain structs, no index, no null flags.
struct Line {
  std::string spbm, bmbm, bmmc;
  int plxh;
  double zhjj, xsdj, hyj, zdsj;
  int bmlx;
  std::string djh;
  double yzhjj, yxsdj, yzdsj, yhyj, pfj;
  int jgfs;
  std::string qsrq, jsrq, qssj, jssj;
  double xlsl, xdsl, xsxl_xsdj;
  std::string flbm, sphh;
  int xc;
  double tgj, yxljg, ytgj, sl;
  int fmbz;
  double sdxl;
  std::string jyztbm, jyztmc, yqsrq, yjsrq;
  int yxc;
  double yxdsl;
};

// Reads the packet's storage directly, as the data set's loader does, so that the floor is
// the copy itself.
void CopyOut(const DataPacket& p, std::vector<Line>& out) {
  const std::size_t n = p.RowCount();
  std::vector<DataPacket::ColumnView> cols;
  // One column view per field, in the packet's field order.
  for (int f = 0; f < p.FieldCount(); ++f) cols.push_back(p.Cells(f));
  out.reserve(n);
  for (std::size_t r = 0; r < n; ++r) {
    // c restarts at the first column for each row. Each lambda reads the column at c and then
    // advances it, so the call order below must follow the field order.
    const DataPacket::ColumnView* c = cols.data();
    auto t = [&](std::string& to) {
      // Row r's text occupies offsets[r] up to offsets[r+1] in chars. The last row reads
      // offsets[n], so offsets needs an entry past the last row.
      to.assign(c->chars + c->offsets[r], c->offsets[r + 1] - c->offsets[r]);
      ++c;
    };
    auto i = [&](int& to) { to = static_cast<int>((c++)->ints[r]); };
    auto d = [&](double& to) { to = (c++)->floats[r]; };
    Line& l = out.emplace_back();
    t(l.spbm), t(l.bmbm), t(l.bmmc), i(l.plxh), d(l.zhjj), d(l.xsdj), d(l.hyj), d(l.zdsj);
    i(l.bmlx), t(l.djh), d(l.yzhjj), d(l.yxsdj), d(l.yzdsj), d(l.yhyj), d(l.pfj), i(l.jgfs);
    t(l.qsrq), t(l.jsrq), t(l.qssj), t(l.jssj), d(l.xlsl), d(l.xdsl), d(l.xsxl_xsdj);
    t(l.flbm), t(l.sphh), i(l.xc), d(l.tgj), d(l.yxljg), d(l.ytgj), d(l.sl), i(l.fmbz);
    d(l.sdxl), t(l.jyztbm), t(l.jyztmc), t(l.yqsrq), t(l.yjsrq), i(l.yxc), d(l.yxdsl);
  }
}

void BM_FloorCopyToStructs(benchmark::State& state) {
  // Only the index-ordered packet is used, because copying into structs keeps no index and is
  // unaffected by row order.
  const PacketPtr& packet = Lines(kIndexOrder);
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto lines = std::make_unique<std::vector<Line>>();
    const std::size_t before = HeapInUse();
    state.ResumeTiming();
    CopyOut(*packet, *lines);
    state.PauseTiming();
    bytes = HeapInUse() - before;
    benchmark::DoNotOptimize(lines->data());
    lines.reset();
    state.ResumeTiming();
  }
  state.counters["bytes_per_line"] = static_cast<double>(bytes) / packet->RowCount();
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(packet->RowCount()));
}
BENCHMARK(BM_FloorCopyToStructs)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::Least);

// The lines of one goods, the way the windows visit them: FindKey on the goods code, then
// Next while the code still matches, reading three fields by name.
void BM_VisitOneGoods(benchmark::State& state) {
  // One data set per arrangement, loaded on its first run and then kept for all later runs. The
  // load happens before the timed loop.
  static std::unique_ptr<ClientDataSet> loaded[3];
  auto& ds = loaded[state.range(0)];
  if (!ds) {
    ds = NewLineSet();
    ds->SetData(Lines(state.range(0)));
  }
  int g = 0;
  std::int64_t lines = 0;
  for (auto _ : state) {
    // g steps by 7919 modulo 10000. Since 7919 shares no factor with 10000, every goods is visited
    // before any repeats: 7919, 5838, 3757, …
    const std::string code = std::to_string(100100000 + (g = (g + 7919) % kGoods));
    double sum = 0;
    // FindKey lands on the first line with this code. Because the index sorts by f_spbm first, the
    // goods' lines are contiguous, and the loop ends at Eof or at the next code.
    if (ds->FindKey({code})) {
      while (!ds->Eof() && ds->FieldByName("f_spbm").AsString() == code) {
        sum += ds->FieldByName("f_xsdj").AsFloat();
        sum += static_cast<double>(ds->FieldByName("f_plxh").AsInteger());
        benchmark::DoNotOptimize(ds->FieldByName("f_bmmc").AsString());
        ++lines;
        ds->Next();
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  // Should be 50 when every visit finds its goods with all its department lines.
  state.counters["lines_per_visit"] = static_cast<double>(lines) / state.iterations();
}
BENCHMARK(BM_VisitOneGoods)
    ->ArgName("arrangement")
    ->Arg(kIndexOrder)
    ->Arg(kShuffled)
    ->Arg(kBillOrder)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", bench::Least);

}  // namespace
}  // namespace zid
