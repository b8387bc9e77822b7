// Storing and loading a bill of 2,000 goods x 50 departments (100,000 price lines) through
// CallProc2 1 and 11, against the floor of a plain prepared-statement insert and select of
// the same rows in one transaction; and the price query with 1,000,000 prices in effect.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "coordinator/embedded_coordinator.h"
#include "coordinator/price_query.h"
#include "coordinator/schema.h"
#include "coordinator/sqlite_db.h"
#include "coordinator/testing/setup_sql.h"
#include "platform/errors.h"
#include "protocol/bill_array.h"
#include "protocol/requests.h"
#include "support/least.h"
#include "support/price_database.h"

namespace zid {
namespace {

using bench::Dept;
using bench::kDepts;
using bench::MakeDatabase;
constexpr const char* kYm = "202401";
constexpr const char* kFloorYm = "209901";

struct BillData {
  Variant array;  // what the window sends
  // The same rows as plain values, for the floor: goods lines then price lines.
  std::vector<FieldDef> goodsFields, lineFields;
  std::vector<std::vector<Variant>> goodsRows, lineRows;
};

PacketPtr Query(ICoorDisp& coor, const std::string& sql) {
  std::vector<Variant> args{Variant(sql), Variant()};
  if (!coor.Invoke(dispid::QueryData, args).AsBool()) throw Error(args[1][0].AsText());
  return args[1].Packet();
}

const BillData& Bill(ICoorDisp& coor) {
  static const BillData data = [&] {
    BillData b;
    const PacketPtr goods =
        Query(coor,
              "select f_spbm,f_sphh,f_spmc,f_spcd,f_ggxh,f_sppp,f_sl,f_xxsl,f_jldw,f_sccsbm,"
              "f_ydrq,f_bzq,f_xskz,f_jjqsyf,f_jjjsyf,f_jdrq,f_spbz,f_jb,f_mj,f_phhs,f_jlsx,"
              "f_zmqy,f_xsdj,f_zhjj,f_hyj,f_zdsj from tbspda where f_mj=1 order by f_spbm");
    for (const coord::ColumnDef& c : coord::Columns(coord::MonthTable::Goods))
      b.goodsFields.push_back(coord::ToFieldDef(c));
    b.lineFields = coord::ToFieldDefs(coord::Columns(coord::MonthTable::Lines));
    PacketBuilder g(b.goodsFields), l(b.lineFields);
    auto set = [](PacketBuilder& pb, std::vector<Variant>& row, int f, const Variant& v) {
      pb.Set(f, v);
      row[static_cast<size_t>(f)] = v;
    };
    for (size_t r = 0; r < goods->RowCount(); ++r) {
      g.AddRow();
      auto& row = b.goodsRows.emplace_back(b.goodsFields.size());
      for (int f = 0; f < static_cast<int>(b.goodsFields.size()); ++f) {
        const int from = goods->FindField(b.goodsFields[static_cast<size_t>(f)].name);
        set(g, row, f, from >= 0 ? goods->Value(r, from) : Variant());
      }
      const std::string code = goods->AsText(r, 0);
      const double sale = goods->Float(r, goods->FieldIndex("f_xsdj"));
      const double cost = goods->Float(r, goods->FieldIndex("f_zhjj"));
      for (int d = 0; d < kDepts; ++d) {
        l.AddRow();
        auto& line = b.lineRows.emplace_back(b.lineFields.size());
        auto put = [&](const char* name, const Variant& v) {
          set(l, line, FindFieldDef(b.lineFields, name), v);
        };
        put("f_spbm", code);
        put("f_bmbm", Dept(d));
        put("f_bmmc", "测试门店" + std::to_string(d + 1));
        put("f_plxh", d + 1);
        put("f_bmlx", 1);
        put("f_flbm", "03");
        for (const char* f : {"f_zhjj", "f_yzhjj"}) put(f, cost);
        for (const char* f : {"f_xsdj", "f_yxsdj", "f_hyj", "f_yhyj", "f_zdsj", "f_yzdsj"})
          put(f, sale);
        put("f_jgfs", 0);
        put("f_qsrq", "20240116");
        put("f_jsrq", "20240215");
        put("f_qssj", "0800");
        put("f_jssj", "2200");
        put("f_xlsl", 100.0);
        put("f_xdsl", 2.0);
        put("f_sdxl", 20.0);
        put("f_xsxl_xsdj", sale * 0.9);
        put("f_xc", 2);
        put("f_tgj", cost * 0.95);
        put("f_fmbz", 0);
        put("f_jyztbm", "01");
        put("f_jyztmc", "正常");
        put("f_yxc", 0);
      }
    }
    PacketBuilder h({{"f_djh", FieldType::Text, 20},
                     {"f_zdrq", FieldType::Text, 20},
                     {"f_zdrbm", FieldType::Text, 20},
                     {"f_zdrmc", FieldType::Text, 20},
                     {"f_djbz", FieldType::Memo, 0}});
    h.AddRow();
    h.SetText(1, "20240115");
    h.SetText(2, "8001");
    h.SetText(3, "张建国");
    h.SetText(4, "性能测试");
    b.array = bill::MakeBillArray();
    b.array[bill::kHeaderSlot] = h.Build();
    b.array[bill::kGoodsSlot] = g.Build();
    b.array[bill::kDeptLineSlot] = l.Build();
    return b;
  }();
  return data;
}

struct Fixture {
  std::string path = MakeDatabase("bill.db");
  ComPtr<ICoorDisp> coor = OpenEmbeddedCoordinator(path);
  std::string stored;  // number of a stored bill, for loading
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

bool Proc2(ICoorDisp& coor, CallProc2Code code, Variant& d1, Variant& d2) {
  std::vector<Variant> args{Variant(CodeValue(code)), d1, d2};
  const bool ok = coor.Invoke(dispid::CallProc2, args).AsBool();
  d1 = args[1];
  d2 = args[2];
  return ok;
}

void BM_StoreBill(benchmark::State& state) {
  Fixture& f = Shared();
  const BillData& bill = Bill(*f.coor);
  for (auto _ : state) {
    Variant d1(StoreBillRequest{kYm, "", bill::kBillType}.Text(CallProc2Code::StoreNewBill)),
        d2 = bill.array;
    if (!Proc2(*f.coor, CallProc2Code::StoreNewBill, d1, d2))
      state.SkipWithError(d1[0].AsText().c_str());
    state.PauseTiming();
    Variant del(DeleteBillRequest{kYm, d1.AsText()}.Text()), none;
    if (!Proc2(*f.coor, CallProc2Code::DeleteBill, del, none)) state.SkipWithError("delete failed");
    state.ResumeTiming();
  }
  state.counters["lines"] = static_cast<double>(bill.lineRows.size());
}

// The floor: the same rows bound from plain values into the same tables with one prepared
// statement per table, in one transaction.
void InsertRows(coord::SqliteDb& db, const std::string& table, const std::vector<FieldDef>& fields,
                const std::vector<std::vector<Variant>>& rows, const std::string& billNo) {
  std::string names = "f_djh, f_hh", marks = "?, ?";
  for (const FieldDef& f : fields) names += ", " + f.name, marks += ", ?";
  coord::Statement s = db.Prepare("insert into " + table + "(" + names + ") values(" + marks + ")");
  s.Bind(1, billNo);
  for (size_t r = 0; r < rows.size(); ++r) {
    s.Bind(2, static_cast<std::int64_t>(r + 1));
    for (size_t c = 0; c < fields.size(); ++c) {
      const Variant& v = rows[r][c];
      const int p = static_cast<int>(c + 3);
      switch (v.Type()) {
        case VarType::Empty:
        case VarType::Null: s.BindNull(p); break;
        case VarType::Int32:
        case VarType::Int64: s.Bind(p, v.AsInt()); break;
        case VarType::Double: s.Bind(p, v.AsFloat()); break;
        default: s.Bind(p, std::string_view(v.TextRef())); break;
      }
    }
    s.Run();
  }
}

// The floor's own connection, with the coordinator's settings, on tables of the bill's shape.
struct Floor {
  explicit Floor(const std::string& path) : db(path) {
    db.Exec("pragma synchronous=normal; pragma mmap_size=268435456; pragma cache_size=-32768");
    coord::MigrateToCurrent(db);
    coord::EnsureMonthTables(db, kFloorYm);
  }
  // Inserts the bill's goods and price lines as `billNo`, in one transaction.
  void Insert(const BillData& bill, const std::string& billNo) {
    db.Exec("begin immediate");
    InsertRows(db, goods, bill.goodsFields, bill.goodsRows, billNo);
    InsertRows(db, lines, bill.lineFields, bill.lineRows, billNo);
    db.Exec("commit");
  }
  void Clear() { db.Exec("delete from " + goods + "; delete from " + lines); }

  coord::SqliteDb db;
  std::string goods = coord::MonthTableName(kFloorYm, coord::MonthTable::Goods);
  std::string lines = coord::MonthTableName(kFloorYm, coord::MonthTable::Lines);
};

void BM_StoreFloor(benchmark::State& state) {
  Fixture& f = Shared();
  const BillData& bill = Bill(*f.coor);
  Floor floor(f.path);
  for (auto _ : state) {
    floor.Insert(bill, "0000000001");
    state.PauseTiming();
    floor.Clear();
    state.ResumeTiming();
  }
}

void BM_LoadBill(benchmark::State& state) {
  Fixture& f = Shared();
  const BillData& bill = Bill(*f.coor);
  if (f.stored.empty()) {
    Variant d1(StoreBillRequest{kYm, "", bill::kBillType}.Text(CallProc2Code::StoreNewBill)),
        d2 = bill.array;
    if (!Proc2(*f.coor, CallProc2Code::StoreNewBill, d1, d2)) throw Error(d1[0].AsText());
    f.stored = d1.AsText();
  }
  for (auto _ : state) {
    Variant d1(LoadBillRequest{kYm, f.stored, bill::kBillType, "8001"}.Text()), d2;
    if (!Proc2(*f.coor, CallProc2Code::LoadBill, d1, d2)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(d2);
  }
}

// The floor: the same rows selected with one prepared statement per table, every cell read.
std::size_t SelectRows(coord::SqliteDb& db, const std::string& table,
                       const std::vector<FieldDef>& fields, const std::string& billNo) {
  std::string names;
  for (const FieldDef& f : fields) names += (names.empty() ? "" : ", ") + f.name;
  coord::Statement s =
      db.Prepare("select " + names + " from " + table + " where f_djh=? order by f_hh");
  s.Bind(1, billNo);
  std::size_t sum = 0;
  while (s.Step()) {
    for (int c = 0; c < static_cast<int>(fields.size()); ++c) {
      switch (fields[static_cast<size_t>(c)].type) {
        case FieldType::Float: sum += static_cast<std::size_t>(s.Float(c)); break;
        case FieldType::Integer:
        case FieldType::LargeInt: sum += static_cast<std::size_t>(s.Int(c)); break;
        default: sum += s.TextView(c).size(); break;
      }
    }
  }
  return sum;
}

void BM_LoadFloor(benchmark::State& state) {
  Fixture& f = Shared();
  const BillData& bill = Bill(*f.coor);
  Floor floor(f.path);
  floor.Clear();
  floor.Insert(bill, "0000000002");
  for (auto _ : state) {
    floor.db.Exec("begin");
    std::size_t sum = SelectRows(floor.db, floor.goods, bill.goodsFields, "0000000002");
    sum += SelectRows(floor.db, floor.lines, bill.lineFields, "0000000002");
    floor.db.Exec("commit");
    benchmark::DoNotOptimize(sum);
  }
}

void BM_PriceQuery(benchmark::State& state) {
  coord::PriceQuery query(bench::PriceDatabase());
  bench::PriceQuestions questions(7);
  std::size_t limited = 0;
  for (auto _ : state) {
    const bench::PriceQuestion q = questions.Next();
    limited += query.At(q.goods, q.dept, q.date, q.time).limited ? 1 : 0;
  }
  state.counters["limited_share"] =
      static_cast<double>(limited) / static_cast<double>(state.iterations());
  state.counters["prices_in_effect"] = bench::kPricesInEffect;
}

// The machine is shared: each figure is the least of a few repetitions.
void Least5(benchmark::internal::Benchmark* b) {
  b->Repetitions(5)->ComputeStatistics("min", bench::Least)->ReportAggregatesOnly();
}

BENCHMARK(BM_StoreBill)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(Least5);
BENCHMARK(BM_StoreFloor)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(Least5);
BENCHMARK(BM_LoadBill)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(Least5);
BENCHMARK(BM_LoadFloor)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(Least5);
BENCHMARK(BM_PriceQuery)->Unit(benchmark::kMicrosecond)->Apply(Least5);

}  // namespace
}  // namespace zid
