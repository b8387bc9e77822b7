// Goods entered one by one by code into a new bill priced in 50 departments, as a user
// enters them: a click into the entry row's code cell, the code typed, a click into the name
// cell. Reported per goods: the first and the last 100 of 2,000 goods, and the whole entry
// against the coordinator's own time for the calls it makes (timed where they are answered,
// in the same run). Also one ValidatePriceCell of the special supply price with tax, and a
// fill down over the 50 lines of a goods.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/coor_gateway.h"
#include "coordinator/embedded_coordinator.h"
#include "coordinator/testing/setup_sql.h"
#include "module/entry.h"
#include "platform/errors.h"
#include "platform/scripted_ui.h"
#include "platform/settings_path.h"
#include "support/least.h"
#include "support/stores.h"
#include "tenorprice/dialogs/select_bm.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/tenor_price.h"

namespace zid {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kGoods = 2000;
constexpr int kDepts = 50;
constexpr int kEdge = 100;  // goods timed at each end

// The embedded coordinator, with the time spent answering the window's calls.
class TimedCoordinator : public Counted<ICoorDisp> {
 public:
  explicit TimedCoordinator(ComPtr<ICoorDisp> real) : real_(std::move(real)) {}
  Variant Invoke(std::int32_t dispId, std::span<Variant> args) override {
    const auto start = Clock::now();
    Variant result = real_->Invoke(dispId, args);
    spent += Clock::now() - start;
    return result;
  }
  Clock::duration spent{};

 private:
  ComPtr<ICoorDisp> real_;
};

// A demo database with 50 more stores in the first region, and the codes of 2,000 goods.
struct Stores {
  std::filesystem::path folder;
  std::string db;
  std::vector<std::string> goods;

  Stores() {
    folder = std::filesystem::temp_directory_path() / "zid-bench-goods-entry";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    db = (folder / "stores.db").string();
    SeedDemoDatabase(db, {.goods = kGoods + 100, .unitType = "01", .today = "20240315"});
    ExecuteSetupSql(db, bench::AddStoresSql(kDepts));
    const ComPtr<ICoorDisp> coor = OpenEmbeddedCoordinator(db);
    Variant codes;
    if (!QueryData(*coor, "select top 2000 f_spbm from tbspda where f_mj=1 order by f_spbm",
                   codes) ||
        !codes.IsPacket())
      throw Error("goods query failed");
    for (size_t r = 0; r < codes.Packet()->RowCount(); ++r)
      goods.push_back(codes.Packet()->AsText(r, 0));
    SetSettingsFolderOverride(folder);
  }
  ~Stores() { std::filesystem::remove_all(folder); }
};

Stores& Data() {
  static Stores stores;
  return stores;
}

// A new entry window whose chosen departments are the 50 stores, on a timed coordinator.
struct EntryWindow {
  ScriptedUi ui;
  ComPtr<TimedCoordinator> coor;
  TFrmTenorPrice* w = nullptr;

  EntryWindow() {
    SetUi(&ui);
    coor = MakeCounted<TimedCoordinator>(OpenEmbeddedCoordinator(Data().db));
    ui.OnModal("FrmTjlx", [](Form& f) { f.FindByCaption("无档期(&C)")->UserClick(); });
    ZidShortString code{};
    code.length = 4;
    std::memcpy(code.text, "8001", 4);
    w = dynamic_cast<TFrmTenorPrice*>(
        OpenTenorPrice("input", 1, nullptr, &code, nullptr, coor.Get()));
    if (!w) throw Error("the window did not open");
    ui.OnModal("FrmSelectBM", [this](Form& f) {
      TreeView& tree = *w->FrmSelectBM()->tnbm;
      for (const char* node : {"0101", "0102"}) tree.UserCheck(*tree.FindNode(node), false);
      for (int d = 1; d <= kDepts; ++d) tree.UserCheck(*tree.FindNode(bench::StoreCode(d)), true);
      f.FindAs<Control>("btnok")->UserClick();
    });
    w->btnbm->UserClick();
    w->btnDream->SetDown(false);
  }
  ~EntryWindow() {
    CloseAllWindows();
    SetUi(nullptr);
  }

  // Enters goods `code` into the entry row; false when the line was not filled.
  bool Enter(const std::string& code) {
    const int row = w->EntryRow();
    w->acg_sp->UserClickCell(sp::kCode, row);
    w->acg_sp->UserType(code);
    w->acg_sp->UserClickCell(sp::kName, row);
    return w->acg_sp->Cell(sp::kLineNo, row) == std::to_string(row) && ui.Shown().empty();
  }
};

double Micros(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

void BM_EnterGoodsByCode(benchmark::State& state) {
  const std::vector<std::string>& goods = Data().goods;
  for (auto _ : state) {
    EntryWindow entry;
    Clock::duration first{}, last{}, all{}, coordinator{};
    for (int i = 0; i < kGoods; ++i) {
      const auto before = entry.coor->spent;
      const auto start = Clock::now();
      if (!entry.Enter(goods[static_cast<size_t>(i)])) {
        state.SkipWithError("a goods was not entered");
        break;
      }
      const auto took = Clock::now() - start;
      all += took;
      coordinator += entry.coor->spent - before;
      if (i < kEdge) first += took;
      if (i >= kGoods - kEdge) last += took;
    }
    if (entry.w->acg_bm->Cell(dept::kCode, kDepts + 1).empty())
      state.SkipWithError("the goods did not come in 50 departments");
    state.counters["first100_us"] = Micros(first) / kEdge;
    state.counters["last100_us"] = Micros(last) / kEdge;
    state.counters["last_vs_first"] = Micros(last) / Micros(first);
    state.counters["coordinator_us"] = Micros(coordinator) / kGoods;
    state.counters["entry_vs_coordinator"] = Micros(all) / Micros(coordinator);
  }
}

// A window with one goods priced in the 50 stores.
EntryWindow& PricedWindow() {
  static EntryWindow entry;
  static const bool entered = entry.Enter(Data().goods.front());
  if (!entered) {
    std::string said;
    for (const auto& m : entry.ui.ShownTexts()) said += m + "\n";
    throw Error("the goods was not entered: " + said);
  }
  return entry;
}

void BM_ValidateSupplyPriceWithTax(benchmark::State& state) {
  TFrmTenorPrice& w = *PricedWindow().w;
  const char* values[] = {"11.3", "12.45"};
  int n = 0;
  for (auto _ : state) {
    w.acg_bm->SetCell(dept::kSupplyTax, 2, values[++n % 2]);
    w.ValidatePriceCell(2, dept::kSupplyTax);
  }
  if (w.acg_bm->Cell(dept::kSupply, 2).empty()) state.SkipWithError("nothing was worked out");
}

void BM_FillDown50Lines(benchmark::State& state) {
  EntryWindow& entry = PricedWindow();
  TFrmTenorPrice& w = *entry.w;
  w.acg_bm->UserClickCell(dept::kCardLimit, 2);
  const char* values[] = {"3", "4"};
  int n = 0;
  for (auto _ : state) {
    w.acg_bm->SetCell(dept::kCardLimit, 2, values[++n % 2]);
    w.acg_bm->UserKey(VkOf('C'), ssCtrl);
  }
  if (w.acg_bm->Cell(dept::kCardLimit, kDepts + 1) != w.acg_bm->Cell(dept::kCardLimit, 2))
    state.SkipWithError("the value did not reach the last line");
}

BENCHMARK(BM_EnterGoodsByCode)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", bench::Least)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ValidateSupplyPriceWithTax)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", bench::Least)
    ->ReportAggregatesOnly();
BENCHMARK(BM_FillDown50Lines)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", bench::Least)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace zid
