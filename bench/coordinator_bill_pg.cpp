// The big bill on PostgreSQL: storing and loading 2,000 goods x 50 departments (100,000
// price lines) through CallProc2 1 and 11, against the floor of the same rows sent with
// libpq's COPY and read back with one plain select per table, in the same run; executing it
// (CallProc2 13) against its price rows sent with one COPY.
//
// The database: ZID_BENCH_PG (a URL of a database the run may fill), or else a throwaway
// cluster started for the run with scripts/pg_test_cluster.sh.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "coordinator/pg_db.h"
#include "coordinator/schema.h"
#include "support/coordinator_big_bill.h"
#include "support/least.h"

namespace zid {
namespace {

using bench::Bill;
using bench::BillData;

constexpr const char* kFloorYm = "209901";

// What executing a bill writes for each of its lines: the line's own fields, then its
// year-month, number and time of execution.
constexpr const char* kPriceColumns =
    "f_spbm, f_bmbm, f_jgfs, f_xsxl_xsdj, f_qsrq, f_jsrq, f_qssj, f_jssj, f_xlsl, f_xdsl, "
    "f_sdxl, f_xc, f_fmbz, f_tgj, f_djny, f_djh, f_zxsj";

std::vector<std::vector<Variant>> PriceRows(const BillData& bill) {
  constexpr const char* kFromLine[] = {"f_spbm", "f_bmbm", "f_jgfs", "f_xsxl_xsdj", "f_qsrq",
                                       "f_jsrq", "f_qssj", "f_jssj", "f_xlsl",      "f_xdsl",
                                       "f_sdxl", "f_xc",   "f_fmbz", "f_tgj"};
  std::vector<std::vector<Variant>> out;
  for (const auto& line : bill.lineRows) {
    auto& row = out.emplace_back();
    for (const char* f : kFromLine)
      row.push_back(line[static_cast<size_t>(FindFieldDef(bill.lineFields, f))]);
    row.push_back(Variant(bench::kYm));
    row.push_back(Variant("0000000001"));
    row.push_back(Variant("20240315100000"));
  }
  return out;
}

std::string ClusterUrl() {
  if (const char* url = std::getenv("ZID_BENCH_PG")) return url;
  static const std::string url = [] {
    const std::string dir = "/tmp/zid-pg-bench-" + std::to_string(::getpid());
    const std::string port = std::to_string(20000 + ::getpid() % 20000);
    const std::string script = ZID_PG_CLUSTER_SCRIPT;
    if (std::system((script + " start " + dir + " " + port + " " + std::to_string(::getpid()) +
                     " >/dev/null")
                        .c_str()) != 0)
      throw Error("cannot start a PostgreSQL cluster with " + script);
    static const std::string stop = script + " stop " + dir;
    std::atexit([] { [[maybe_unused]] int rc = std::system(stop.c_str()); });
    return "postgresql:///postgres?host=" + dir + "/socket&port=" + port + "&user=zid";
  }();
  return url;
}

// A fresh database for the run: the cluster's own one gets dropped and made again.
std::string BenchDatabase() {
  static const std::string url = [] {
    std::string base = ClusterUrl();
    if (std::getenv("ZID_BENCH_PG")) {
      bench::MakeBillDatabase(base);
      return base;
    }
    coord::PgDb admin(base);
    admin.Exec("drop database if exists zid_bench with (force)");
    admin.Exec("create database zid_bench");
    const size_t slash = base.find("///") + 3, query = base.find('?');
    base = base.substr(0, slash) + "zid_bench" + base.substr(query);
    bench::MakeBillDatabase(base);
    return base;
  }();
  return url;
}

struct Fixture {
  std::string url = BenchDatabase();
  ComPtr<ICoorDisp> coor = OpenCoordinator(url);
  std::string stored;
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

// The floor's own plain libpq connection, on tables of the bill's shape.
class Floor {
 public:
  explicit Floor(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) throw Error(PQerrorMessage(conn_));
    coord::PgDb db(url);
    coord::EnsureMonthTables(db, kFloorYm);
    Exec("set search_path to zid, public");
  }
  ~Floor() { PQfinish(conn_); }
  Floor(const Floor&) = delete;
  Floor& operator=(const Floor&) = delete;

  void Exec(const std::string& sql) {
    PGresult* r = PQexec(conn_, sql.c_str());
    const ExecStatusType status = PQresultStatus(r);
    const std::string message = PQresultErrorMessage(r);
    PQclear(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw Error(message);
  }

  // The bill's goods and price lines as `billNo`, one COPY per table, in one transaction.
  void Insert(const BillData& bill, const std::string& billNo) {
    Exec("begin");
    Copy(goods_, bill.goodsFields, bill.goodsRows, billNo);
    Copy(lines_, bill.lineFields, bill.lineRows, billNo);
    Exec("commit");
  }
  void Clear() { Exec("delete from " + goods_ + "; delete from " + lines_); }

  // The bill's lines as prices in effect, with one COPY in one transaction.
  void InsertPrices(const std::vector<std::vector<Variant>>& prices) {
    Exec("begin");
    Copy("tbxsxljg", kPriceColumns, prices, [](size_t) { return std::string(); });
    Exec("commit");
  }

  // Every cell of the bill's rows, read as the coordinator reads them.
  std::size_t Select(const BillData& bill, const std::string& billNo) {
    Exec("begin");
    std::size_t sum = Select(goods_, bill.goodsFields, billNo);
    sum += Select(lines_, bill.lineFields, billNo);
    Exec("commit");
    return sum;
  }

 private:
  static void Append(std::string& out, const Variant& v) {
    switch (v.Type()) {
      case VarType::Empty:
      case VarType::Null: out += "\\N"; break;
      case VarType::Int32:
      case VarType::Int64: out += std::to_string(v.AsInt()); break;
      case VarType::Double: {
        char buf[32];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, v.AsFloat()).ptr);
        break;
      }
      default:
        for (char c : v.TextRef()) {
          if (c == '\\' || c == '\t' || c == '\n' || c == '\r') out += '\\';
          out += c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : c;
        }
    }
  }

  void Copy(const std::string& table, const std::vector<FieldDef>& fields,
            const std::vector<std::vector<Variant>>& rows, const std::string& billNo) {
    std::string columns = "f_djh, f_hh";
    for (const FieldDef& f : fields) columns += ", " + f.name;
    Copy(table, columns, rows, [&](size_t row) { return billNo + "\t" + std::to_string(row + 1); });
  }

  // Each row after the texts `lead` gives it (tab-separated, ending without a tab).
  template <class Lead>
  void Copy(const std::string& table, const std::string& columns,
            const std::vector<std::vector<Variant>>& rows, const Lead& lead) {
    PGresult* r = PQexec(conn_, ("copy " + table + "(" + columns + ") from stdin").c_str());
    const bool started = PQresultStatus(r) == PGRES_COPY_IN;
    PQclear(r);
    if (!started) throw Error(PQerrorMessage(conn_));
    std::string buffer;
    for (size_t row = 0; row < rows.size(); ++row) {
      const std::string first = lead(row);
      buffer += first;
      for (size_t c = 0; c < rows[row].size(); ++c) {
        if (c > 0 || !first.empty()) buffer += '\t';
        Append(buffer, rows[row][c]);
      }
      buffer += '\n';
      if (buffer.size() >= (1 << 20)) {
        PQputCopyData(conn_, buffer.data(), static_cast<int>(buffer.size()));
        buffer.clear();
      }
    }
    PQputCopyData(conn_, buffer.data(), static_cast<int>(buffer.size()));
    PQputCopyEnd(conn_, nullptr);
    r = PQgetResult(conn_);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    while ((r = PQgetResult(conn_))) PQclear(r);
    if (!ok) throw Error(PQerrorMessage(conn_));
  }

  std::size_t Select(const std::string& table, const std::vector<FieldDef>& fields,
                     const std::string& billNo) {
    std::string names;
    for (const FieldDef& f : fields) names += (names.empty() ? "" : ", ") + f.name;
    const std::string sql = "select " + names + " from " + table + " where f_djh=$1 order by f_hh";
    const char* param = billNo.c_str();
    PGresult* r = PQexecParams(conn_, sql.c_str(), 1, nullptr, &param, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
      const std::string message = PQresultErrorMessage(r);
      PQclear(r);
      throw Error(message);
    }
    std::size_t sum = 0;
    for (int row = 0; row < PQntuples(r); ++row) {
      for (int c = 0; c < static_cast<int>(fields.size()); ++c) {
        const char* cell = PQgetvalue(r, row, c);
        const int len = PQgetlength(r, row, c);
        switch (fields[static_cast<size_t>(c)].type) {
          case FieldType::Float: {
            double d = 0;
            std::from_chars(cell, cell + len, d);
            sum += static_cast<std::size_t>(d);
            break;
          }
          case FieldType::Integer:
          case FieldType::LargeInt: {
            long long n = 0;
            std::from_chars(cell, cell + len, n);
            sum += static_cast<std::size_t>(n);
            break;
          }
          default: sum += std::string(cell, static_cast<size_t>(len)).size(); break;
        }
      }
    }
    PQclear(r);
    return sum;
  }

  PGconn* conn_;
  std::string goods_ = coord::MonthTableName(kFloorYm, coord::MonthTable::Goods);
  std::string lines_ = coord::MonthTableName(kFloorYm, coord::MonthTable::Lines);
};

void BM_PgStoreBill(benchmark::State& state) {
  Fixture& f = Shared();
  bench::TimeStores(state, *f.coor, Bill(*f.coor));
}

void BM_PgStoreFloor(benchmark::State& state) {
  Fixture& f = Shared();
  const BillData& bill = Bill(*f.coor);
  Floor floor(f.url);
  for (auto _ : state) {
    floor.Insert(bill, "0000000001");
    state.PauseTiming();
    floor.Clear();
    state.ResumeTiming();
  }
}

void BM_PgLoadBill(benchmark::State& state) {
  Fixture& f = Shared();
  bench::TimeLoads(state, *f.coor, Bill(*f.coor), f.stored);
}

void BM_PgLoadFloor(benchmark::State& state) {
  Fixture& f = Shared();
  const BillData& bill = Bill(*f.coor);
  Floor floor(f.url);
  floor.Clear();
  floor.Insert(bill, "0000000002");
  for (auto _ : state) benchmark::DoNotOptimize(floor.Select(bill, "0000000002"));
}

// Executing the stored bill (CallProc2 13): its lines into the prices in effect, emptied
// (untimed) before each run.
void BM_PgExecuteBill(benchmark::State& state) {
  Fixture& f = Shared();
  const BillData& bill = Bill(*f.coor);
  Floor floor(f.url);
  for (auto _ : state) {
    state.PauseTiming();
    // Statistics of an empty table, as a new installation's first big bill finds them.
    floor.Exec("delete from tbxsxljg; analyze tbxsxljg");
    Variant d1(StoreBillRequest{bench::kYm, "", bill::kBillType}.Text(CallProc2Code::StoreNewBill)),
        d2 = bill.array;
    if (!bench::Proc2(*f.coor, CallProc2Code::StoreNewBill, d1, d2)) {
      state.SkipWithError(d1[0].AsText().c_str());
      break;
    }
    Variant run(
        ExecuteBillRequest{bill::kBillType, bench::kYm, "20240115", "8001", "张建国", d1.AsText()}
            .Text());
    state.ResumeTiming();
    if (!bench::Proc2(*f.coor, CallProc2Code::ExecuteBill, run, d2)) {
      state.SkipWithError(run[0].AsText().c_str());
      break;
    }
  }
}

void BM_PgExecuteFloor(benchmark::State& state) {
  Fixture& f = Shared();
  const auto prices = PriceRows(Bill(*f.coor));
  Floor floor(f.url);
  for (auto _ : state) {
    state.PauseTiming();
    floor.Exec("delete from tbxsxljg");
    state.ResumeTiming();
    floor.InsertPrices(prices);
  }
}

// The machine is shared: each figure is the least of a few repetitions.
void Least5(benchmark::internal::Benchmark* b) {
  b->Repetitions(5)->ComputeStatistics("min", bench::Least)->ReportAggregatesOnly();
}

BENCHMARK(BM_PgStoreBill)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(Least5);
BENCHMARK(BM_PgStoreFloor)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(Least5);
BENCHMARK(BM_PgLoadBill)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(Least5);
BENCHMARK(BM_PgLoadFloor)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(Least5);
BENCHMARK(BM_PgExecuteBill)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(Least5);
BENCHMARK(BM_PgExecuteFloor)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(Least5);

}  // namespace
}  // namespace zid
