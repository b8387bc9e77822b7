// Batch entry and import on the demo database with 50 more stores under the first region,
// every goods priced in those 50 stores:
// - BM_Batch: a batch of 2,000 goods; counters: time per goods over the first and over the
//   last 100 goods (ms), and the coordinator's own goods requests of the run (code 5) summed;
// - BM_Import / BM_CoordinatorImport: a 5,000-line file through the window, against the
//   coordinator's own import request (CallProc2 16) of the same packet;
// - BM_ReadImportFile: reading and checking a 100,000-line file, without the request.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_set>

#include "common/coor_gateway.h"
#include "common/host_context.h"
#include "coordinator/embedded_coordinator.h"
#include "coordinator/testing/setup_sql.h"
#include "module/entry.h"
#include "platform/edits.h"
#include "platform/errors.h"
#include "platform/scripted_ui.h"
#include "platform/settings_path.h"
#include "platform/tree_view.h"
#include "protocol/bill_array.h"
#include "protocol/bill_fields.h"
#include "protocol/requests.h"
#include "support/least.h"
#include "support/stores.h"
#include "tenorprice/dialogs/select_bm.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/rules/import_line.h"
#include "tenorprice/tenor_price.h"

namespace zid {
namespace {

using Clock = std::chrono::steady_clock;
// Goods in one batch, lines in the import file, and stores added to the first region.
constexpr int kBatchGoods = 2000;
constexpr int kImportGoods = 5000;
constexpr int kDepts = 50;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Passes every call on, and adds up the time the coordinator spends in goods requests.
class TimedCoordinator : public Counted<ICoorDisp> {
 public:
  explicit TimedCoordinator(ComPtr<ICoorDisp> inner) : inner_(std::move(inner)) {}
  // Only CallProc2 calls whose first argument is the goods-for-departments code are timed; every
  // other call passes straight through. A new instance is made for each batch run, so goodsSeconds
  // covers that one run.
  Variant Invoke(std::int32_t dispId, std::span<Variant> args) override {
    if (dispId != dispid::CallProc2 || args.empty() ||
        args[0].AsInt() != CodeValue(CallProc2Code::GoodsForDepartments))
      return inner_->Invoke(dispId, args);
    const auto start = Clock::now();
    Variant result = inner_->Invoke(dispId, args);
    goodsSeconds += Seconds(Clock::now() - start);
    return result;
  }
  // Summed over calls. TimingUi reads it at each progress mark to split the window's own time from
  // the coordinator's.
  double goodsSeconds = 0;

 private:
  ComPtr<ICoorDisp> inner_;
};

// Remembers when the batch's progress reached each count of goods, and how long the
// coordinator had worked by then.
class TimingUi : public ScriptedUi {
 public:
  struct Mark {
    int done;
    Clock::time_point at;
    double coordinator;
  };
  void ShowProgress(Form& form, const ProgressReport& p) override {
    ScriptedUi::ShowProgress(form, p);
    // rfind at 0 is a prefix test, so only progress whose text starts with "已处理商品" is marked. With
    // no coordinator set, the coordinator time recorded is 0.
    if (p.text.rfind("已处理商品", 0) == 0)
      marks.push_back({p.done, Clock::now(), coordinator ? coordinator->goodsSeconds : 0});
  }
  // Returns the first mark with exactly that count. It throws when progress never reported that
  // count, for example when a batch stopped early, so the run fails instead of giving a wrong
  // number.
  const Mark& At(int done) const {
    for (const Mark& m : marks)
      if (m.done == done) return m;
    throw Error("no progress mark at " + std::to_string(done));
  }
  const TimedCoordinator* coordinator = nullptr;
  std::vector<Mark> marks;
};

struct Fixture {
  std::filesystem::path folder;
  ComPtr<ICoorDisp> coor;
  std::string lastBatchCode;  // the 2,000th leaf goods
  std::string importFile;
  std::string bigImportText;  // 100,000 lines

  // Built once through Data() and shared by every benchmark. The scratch folder is wiped and
  // remade, the database is seeded with 200 goods more than the import uses, the stores are added,
  // and settings are kept in the folder.
  Fixture() {
    folder = std::filesystem::temp_directory_path() / "zid-bench-batch-import";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string db = (folder / "demo.db").string();
    SeedDemoDatabase(db, {.goods = kImportGoods + 200, .unitType = "01", .today = "20240315"});
    ExecuteSetupSql(db, bench::AddStoresSql(kDepts));
    coor = OpenEmbeddedCoordinator(db);
    SetSettingsFolderOverride(folder);

    Variant goods;
    // The goods numbers of the first 5,000 leaf goods (f_mj=1), ordered by code, become the import
    // file. The code at row index 1999 is where the batch query stops, so "code <= lastBatchCode"
    // selects exactly 2,000 goods.
    if (!QueryData(*coor,
                   "select top " + std::to_string(kImportGoods) +
                       " f_sphh from tbspda where f_mj=1 order by f_spbm",
                   goods) ||
        !goods.IsPacket() || goods.Packet()->RowCount() < size_t{kImportGoods})
      throw Error("too few goods");
    const DataPacket& numbers = *goods.Packet();
    Variant codes;
    QueryData(*coor, "select f_spbm from tbspda where f_mj=1 order by f_spbm", codes);
    lastBatchCode = codes.Packet()->AsText(kBatchGoods - 1, 0);

    std::string text;
    for (size_t r = 0; r < numbers.RowCount(); ++r)
      text += numbers.AsText(r, 0) + ",11.3,0,0800,2000,100,5,10,9.9,3,1\r\n";
    importFile = (folder / "import.txt").string();
    std::ofstream(importFile, std::ios::binary) << text;
    // The big text uses numbers "K0" to "K99999" that are not looked up in the database, because
    // BM_ReadImportFile only reads and checks them.
    for (int i = 0; i < 100000; ++i)
      bigImportText += "K" + std::to_string(i) + ",11.3,0,0800,2000,100,5,10,9.9,3,1\r\n";
  }
  ~Fixture() { std::filesystem::remove_all(folder); }

  // An input window whose goods go to the 50 stores.
  TFrmTenorPrice& Open(ScriptedUi& ui, ICoorDisp* coordinator) {
    // The ui must be in place before opening, because the window asks for the adjustment type as
    // it opens; "无档期(&C)" answers it.
    SetUi(&ui);
    ui.OnModal("FrmTjlx", [](Form& f) { f.FindByCaption("无档期(&C)")->UserClick(); });
    // The operator is passed as a length-counted short string: length 4 for "8001", with the rest
    // left zero.
    ZidShortString op{};
    op.length = 4;
    std::memcpy(op.text, "8001", 4);
    auto* w = dynamic_cast<TFrmTenorPrice*>(
        OpenTenorPrice("input", 1, nullptr, &op, nullptr, coordinator));
    if (!w) throw Error("the window did not open");
    // Nodes at index 0 and 1 are left as they are. Each later node ends up checked exactly when
    // its text starts with "B0", and only nodes in the wrong state are clicked. "√" then confirms
    // the choice.
    ui.OnModal("FrmSelectBM", [](Form& f) {
      auto* tree = static_cast<TFrmSelectBM&>(f).tnbm;
      for (int i = 0; i < tree->Count(); ++i) {
        TreeNode& node = *tree->NodeAt(i);
        const bool store = node.Text().rfind("B0", 0) == 0;
        if (i > 1 && node.Checked() != store) tree->UserCheck(node, store);
      }
      f.FindByCaption("√")->UserClick();
    });
    w->btnbm->UserClick();
    return *w;
  }

  // Leaves no window and no ui behind, so the next iteration opens afresh.
  static void Close() {
    CloseAllWindows();
    SetUi(nullptr);
  }
};

// A function-local static: built on first use, inside the first benchmark, and its folder is
// removed at exit.
Fixture& Data() {
  static Fixture f;
  return f;
}

void BM_Batch(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) {
    // Opening the window and setting up the dialog answers stay outside the timed part.
    state.PauseTiming();
    TimingUi ui;
    auto timed = MakeCounted<TimedCoordinator>(f.coor);
    ui.coordinator = timed.Get();
    TFrmTenorPrice& w = f.Open(ui, timed.Get());
    // The query dialog is set to goods code "小于等于" (at most) the 2,000th code. The later question
    // containing "共有商品" is answered Yes.
    ui.OnModal("FrmQuerySet", [&f](Form& q) {
      static_cast<ComboBox*>(q.Find("cbxField"))->UserSelect("商品编码");
      static_cast<ComboBox*>(q.Find("cbxFactor"))->UserSelect("小于等于");
      q.Find("editValue")->UserFocus();
      q.Find("editValue")->UserType(f.lastBatchCode);
      q.Find("btnAdd")->UserClick();
      q.Find("btnQuery")->UserClick();
    });
    ui.QueueAnswer("共有商品", MsgAnswer::Yes);
    state.ResumeTiming();
    const auto start = Clock::now();
    w.ToolButton2->UserClick();
    const double whole = Seconds(Clock::now() - start);
    state.PauseTiming();
    // Progress marks come every 20 goods (each whole percent). Per goods over 100 goods, in
    // milliseconds: the whole time, and the window's own (the coordinator's taken out).
    const auto perGoods = [&ui](int from, int to, bool own) {
      const TimingUi::Mark &a = ui.At(from), &b = ui.At(to);
      return (Seconds(b.at - a.at) - (own ? b.coordinator - a.coordinator : 0)) * 1000 /
             (to - from);
    };
    state.counters["first100_ms"] = perGoods(0, 100, false);
    state.counters["last100_ms"] = perGoods(kBatchGoods - 100, kBatchGoods, false);
    state.counters["first100_own_ms"] = perGoods(0, 100, true);
    state.counters["last100_own_ms"] = perGoods(kBatchGoods - 100, kBatchGoods, true);
    state.counters["coordinator_s"] = timed->goodsSeconds;
    state.counters["ratio"] = whole / timed->goodsSeconds;
    state.counters["lines"] = static_cast<double>(w.DBGrid1->RowCount());
    // The run fails if a queued answer was never used, or if the code cell at row index 2,000 is
    // empty.
    if (!ui.Unanswered().empty() || w.acg_sp->Cell(sp::kCode, kBatchGoods).empty())
      state.SkipWithError("the batch did not add every goods");
    Fixture::Close();
    state.ResumeTiming();
  }
}

void BM_Import(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) {
    state.PauseTiming();
    ScriptedUi ui;
    TFrmTenorPrice& w = f.Open(ui, f.coor.Get());
    // The file dialog that the import button shows gets the fixture's import file.
    ui.QueueOpenFile(f.importFile);
    state.ResumeTiming();
    w.btnimport->UserClick();
    state.PauseTiming();
    state.counters["lines"] = static_cast<double>(w.DBGrid1->RowCount());
    // Any message shown during the import counts as a failure.
    if (!ui.Shown().empty() || w.acg_sp->Cell(sp::kCode, kImportGoods).empty())
      state.SkipWithError("the import did not add every goods");
    Fixture::Close();
    state.ResumeTiming();
  }
}

void BM_CoordinatorImport(benchmark::State& state) {
  Fixture& f = Data();
  std::ifstream in(f.importFile, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  rules::ImportReader reader;
  // The goods packet is read and built once, outside the loop, from the same file, so the loop
  // times only the coordinator's import request.
  const PacketPtr lines = rules::ImportPacket(rules::ReadImportText(text, reader).lines, true);
  const PacketPtr deptPacket = bench::StoresRequest(kDepts);
  for (auto _ : state) {
    // Both arguments are rebuilt each iteration, so every request starts from the same inputs.
    Variant data1(ImportRequest{bill::kBillType, "sphh", "8001"}.Text());
    Variant data2 = bill::MakeImportArray();
    data2[bill::kGoodsSlot] = Variant(lines);
    data2[bill::kDeptLineSlot] = Variant(deptPacket);
    if (!CallProc2(*f.coor, CallProc2Code::ImportGoods, data1, data2))
      state.SkipWithError("import request failed");
    benchmark::DoNotOptimize(data2);
  }
}

void BM_ReadImportFile(benchmark::State& state) {
  Fixture& f = Data();
  std::unordered_set<std::string> inBill;
  // The keys "X0" to "X1999" never match the file's "K" numbers. The in-bill check therefore runs
  // for every line without ever matching, and all 100,000 lines must come through.
  for (int i = 0; i < kBatchGoods; ++i) inBill.insert("X" + std::to_string(i));
  rules::ImportReader reader;
  reader.inBill = [&inBill](std::string_view key) { return inBill.count(std::string(key)) > 0; };
  for (auto _ : state) {
    const rules::ImportReading r = rules::ReadImportText(f.bigImportText, reader);
    const PacketPtr p = rules::ImportPacket(r.lines, true);
    if (p->RowCount() != 100000) state.SkipWithError("lines were lost");
    benchmark::DoNotOptimize(p);
  }
}

// The least of the repetitions: what the work takes when the shared machine lets it.
BENCHMARK(BM_Batch)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(2)
    ->ComputeStatistics("min", bench::Least)
    ->ReportAggregatesOnly();
// One request per repetition, three repetitions. bench::Least reports the smallest;
// ReportAggregatesOnly hides the single runs.
BENCHMARK(BM_CoordinatorImport)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", bench::Least)
    ->ReportAggregatesOnly();
BENCHMARK(BM_Import)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", bench::Least)
    ->ReportAggregatesOnly();
// No Iterations here, so the library picks the count; the least of five repetitions is reported.
BENCHMARK(BM_ReadImportFile)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", bench::Least)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace zid
