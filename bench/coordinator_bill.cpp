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
#include "support/bind_variant.h"
#include "support/coordinator_big_bill.h"
#include "support/least.h"
#include "support/price_database.h"

namespace zid {
namespace {

using bench::Bill;
using bench::BillData;
using bench::MakeDatabase;

constexpr const char* kFloorYm = "209901";

struct Fixture {
  std::string path = MakeDatabase("bill.db");
  ComPtr<ICoorDisp> coor = OpenEmbeddedCoordinator(path);
  std::string stored;  // number of a stored bill, for loading
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_StoreBill(benchmark::State& state) {
  Fixture& f = Shared();
  bench::TimeStores(state, *f.coor, Bill(*f.coor));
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
    for (size_t c = 0; c < fields.size(); ++c)
      bench::BindVariant(s, static_cast<int>(c + 3), rows[r][c]);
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
  bench::TimeLoads(state, *f.coor, Bill(*f.coor), f.stored);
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
