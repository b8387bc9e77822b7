// Saving and executing a bill of 2,000 goods x 50 departments (100,000 department lines).
// SaveBill through the window as a new bill, against the coordinator's own store of the same
// bill array (the one the window sent); executing it (its lines into the prices in effect),
// against a plain prepared insert of the same rows into that table in one transaction.

#include <benchmark/benchmark.h>

#include <vector>

#include "common/coor_gateway.h"
#include "coordinator/sqlite_db.h"
#include "support/big_bill.h"
#include "support/bind_variant.h"
#include "support/least.h"

namespace zid {
namespace {

using bench::Bill;
using bench::kYm;

// Passes every call on to the bill's coordinator and keeps the last bill array stored new.
class Relay : public Counted<ICoorDisp> {
 public:
  Variant Invoke(std::int32_t dispId, std::span<Variant> args) override {
    if (dispId == dispid::CallProc2 && args[0].AsInt() == CodeValue(CallProc2Code::StoreNewBill))
      stored = args[2];
    return Bill().coor->Invoke(dispId, args);
  }
  Variant stored;
};

Relay& SharedRelay() {
  static ComPtr<ICoorDisp> keep;
  static Relay* relay = [] {
    auto* r = new Relay;
    keep = ComPtr<ICoorDisp>(r);
    return r;
  }();
  return *relay;
}

TFrmTenorPrice& Window() {
  return bench::Window(&SharedRelay());
}

void Delete(const std::string& billNo) {
  Variant d1(DeleteBillRequest{kYm, billNo}.Text()), d2;
  if (!CallProc2(*Bill().coor, CallProc2Code::DeleteBill, d1, d2)) throw Error("delete failed");
}

std::string StoreNew(const Variant& array) {
  Variant d1(StoreBillRequest{kYm, "", bill::kBillType}.Text(CallProc2Code::StoreNewBill));
  Variant d2 = array;
  if (!CallProc2(*Bill().coor, CallProc2Code::StoreNewBill, d1, d2))
    throw Error("store failed: " + d1.AsText());
  return d1.AsText();
}

// The bill array the window sends, made by one save.
const Variant& WindowArray() {
  static const Variant array = [] {
    TFrmTenorPrice& w = Window();
    w.edtdjh->SetText("");
    w.SaveBill();
    Delete(w.edtdjh->Text());
    return SharedRelay().stored;
  }();
  return array;
}

void BM_SaveBill(benchmark::State& state) {
  TFrmTenorPrice& w = Window();
  WindowArray();
  for (auto _ : state) {
    w.edtdjh->SetText("");  // a new bill each time
    try {
      w.SaveBill();
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
    state.PauseTiming();
    Delete(w.edtdjh->Text());
    state.ResumeTiming();
  }
  state.counters["lines"] = static_cast<double>(w.DBGrid1->RowCount());
}

void BM_CoordinatorStore(benchmark::State& state) {
  const Variant& array = WindowArray();
  for (auto _ : state) {
    const std::string number = StoreNew(array);
    state.PauseTiming();
    Delete(number);
    state.ResumeTiming();
  }
}

std::string DatabasePath() {
  return (Bill().folder / "bill.db").string();
}

void ClearPrices() {
  ExecuteSetupSql(DatabasePath(), "delete from tbxsxljg");
}

void BM_ExecuteBill(benchmark::State& state) {
  const Variant& array = WindowArray();
  for (auto _ : state) {
    state.PauseTiming();
    ClearPrices();
    const std::string number = StoreNew(array);
    state.ResumeTiming();
    Variant d1(
        ExecuteBillRequest{bill::kBillType, kYm, bench::kToday, "8001", "张建国", number}.Text());
    Variant d2;
    if (!CallProc2(*Bill().coor, CallProc2Code::ExecuteBill, d1, d2)) {
      state.SkipWithError(d1.AsText().c_str());
      break;
    }
  }
}

// The rows execution writes, read once from a stored copy of the bill.
struct PriceRows {
  std::vector<std::vector<Variant>> rows;
  PriceRows() {
    const std::string number = StoreNew(WindowArray());
    Variant data;
    if (!QueryData(*Bill().coor,
                   "select f_spbm, f_bmbm, f_jgfs, f_xsxl_xsdj, f_qsrq, f_jsrq, f_qssj, f_jssj, "
                   "f_xlsl, f_xdsl, f_sdxl, f_xc, f_fmbz, f_tgj from tb" +
                       std::string(kYm) + "_spdj_lsdzb where f_djh='" + number + "' order by f_hh",
                   data))
      throw Error("lines query failed");
    const DataPacket& p = *data.Packet();
    for (size_t r = 0; r < p.RowCount(); ++r) {
      auto& row = rows.emplace_back();
      for (int f = 0; f < p.FieldCount(); ++f) row.push_back(p.Value(r, f));
      row.push_back(Variant(kYm));
      row.push_back(Variant(number));
      row.push_back(Variant("20240315100000"));
    }
    Delete(number);
  }
};

void BM_ExecuteFloor(benchmark::State& state) {
  static const PriceRows prices;
  coord::SqliteDb db(DatabasePath());
  db.Exec("pragma synchronous=normal; pragma mmap_size=268435456; pragma cache_size=-32768");
  for (auto _ : state) {
    state.PauseTiming();
    ClearPrices();
    state.ResumeTiming();
    db.Exec("begin immediate");
    coord::Statement s = db.Prepare(
        "insert into tbxsxljg(f_spbm, f_bmbm, f_jgfs, f_xsxl_xsdj, f_qsrq, f_jsrq, f_qssj, "
        "f_jssj, f_xlsl, f_xdsl, f_sdxl, f_xc, f_fmbz, f_tgj, f_djny, f_djh, f_zxsj) "
        "values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const auto& row : prices.rows) {
      for (size_t c = 0; c < row.size(); ++c)
        bench::BindVariant(s, static_cast<int>(c + 1), row[c]);
      s.Run();
    }
    db.Exec("commit");
  }
  state.counters["lines"] = static_cast<double>(prices.rows.size());
}

// The least of five runs: what the work takes when the shared machine lets it.
#define ZID_LEAST_OF_FIVE(name)                \
  BENCHMARK(name)                              \
      ->Unit(benchmark::kMillisecond)          \
      ->Repetitions(5)                         \
      ->ComputeStatistics("min", bench::Least) \
      ->ReportAggregatesOnly()

ZID_LEAST_OF_FIVE(BM_SaveBill);
ZID_LEAST_OF_FIVE(BM_CoordinatorStore);
ZID_LEAST_OF_FIVE(BM_ExecuteBill);
ZID_LEAST_OF_FIVE(BM_ExecuteFloor);

}  // namespace
}  // namespace zid
