/*
 * Builds the coordinator benchmarks' bill once and times storing and loading it through
 * ICoorDisp::Invoke. The bill's price lines name the stores that MakeBillDatabase adds. Bill
 * queries the goods and builds both the packet array the window sends and the same values as plain
 * rows. TimeStores and TimeLoads pass that array through Proc2, which writes both in-out arguments
 * back so the caller sees the reply or the error text.
 */
#pragma once
// The big bill of the coordinator benchmarks: 2,000 goods x 50 departments (100,000 price
// lines) as the window sends it and as plain rows for the floors, on a demo database with
// 50 more stores.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "coordinator/embedded_coordinator.h"
#include "coordinator/schema.h"
#include "coordinator/testing/setup_sql.h"
#include "platform/errors.h"
#include "protocol/bill_array.h"
#include "protocol/requests.h"

namespace zid::bench {

inline constexpr int kGoods = 2000;
inline constexpr int kDepts = 50;
inline constexpr const char* kYm = "202401";
// Store codes come from the department index: 0 gives B001, 49 gives B050.
inline std::string Dept(int d) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "B%03d", d + 1);
  return buf;
}

// A demo database with 2,000 goods and 50 more stores in category 03 of the head office, at
// a file or a PostgreSQL URL.
inline void MakeBillDatabase(const std::string& path) {
  SeedDemoDatabase(path, DemoOptions{kGoods, "01", "20240115"});
  // All the inserts run in one transaction: each store goes into tbbmda and is linked to category
  // 03 in tbdjbmfldz.
  std::string sql = "begin;";
  for (int d = 0; d < kDepts; ++d)
    sql += "insert into tbbmda values('" + Dept(d) + "','测试门店" + std::to_string(d + 1) +
           "',1); insert into tbdjbmfldz values('03','" + Dept(d) + "');";
  ExecuteSetupSql(path, sql + "commit;");
}

struct BillData {
  Variant array;  // what the window sends
  // The same rows as plain values, for the floor: goods lines then price lines.
  std::vector<FieldDef> goodsFields, lineFields;
  std::vector<std::vector<Variant>> goodsRows, lineRows;
};

inline PacketPtr Query(ICoorDisp& coor, const std::string& sql) {
  std::vector<Variant> args{Variant(sql), Variant()};
  // The reply comes back in args[1]; on failure its first element carries the error text.
  if (!coor.Invoke(dispid::QueryData, args).AsBool()) throw Error(args[1][0].AsText());
  return args[1].Packet();
}

inline const BillData& Bill(ICoorDisp& coor) {
  // Built on the first call only, with that call's coordinator; later calls return the same data
  // whatever coordinator they pass.
  static const BillData data = [&] {
    BillData b;
    const PacketPtr goods =
        Query(coor,
              "select f_spbm,f_sphh,f_spmc,f_spcd,f_ggxh,f_sppp,f_sl,f_xxsl,f_jldw,f_sccsbm,"
              "f_ydrq,f_bzq,f_xskz,f_jjqsyf,f_jjjsyf,f_jdrq,f_spbz,f_jb,f_mj,f_phhs,f_jlsx,"
              "f_zmqy,f_xsdj,f_zhjj,f_hyj,f_zdsj from tbspda where f_mj=1 order by f_spbm");
    // Goods fields follow the schema's goods month table; each is filled from the query column of
    // the same name, or left empty when the query has none.
    for (const coord::ColumnDef& c : coord::Columns(coord::MonthTable::Goods))
      b.goodsFields.push_back(coord::ToFieldDef(c));
    b.lineFields = coord::ToFieldDefs(coord::Columns(coord::MonthTable::Lines));
    PacketBuilder g(b.goodsFields), l(b.lineFields);
    // Every value is written both to the packet builder and to the plain row, so the two forms of
    // the bill hold the same values.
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
      // One line per good and store, so 2,000 goods give 100,000 lines; prices derive from the
      // good's own: a sale price of 10 gives f_xsxl_xsdj 9, and a cost of 8 gives f_tgj 7.6.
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
    // Only fields 1 to 4 are set; field 0, f_djh, stays empty in the request.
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

inline bool Proc2(ICoorDisp& coor, CallProc2Code code, Variant& d1, Variant& d2) {
  std::vector<Variant> args{Variant(CodeValue(code)), d1, d2};
  const bool ok = coor.Invoke(dispid::CallProc2, args).AsBool();
  // d1 and d2 are assigned from args whether or not the call succeeded, so the caller reads the
  // reply or the error text from them.
  d1 = args[1];
  d2 = args[2];
  return ok;
}

// Times CallProc2 1 of the bill; the delete after each store is not timed.
inline void TimeStores(benchmark::State& state, ICoorDisp& coor, const BillData& bill) {
  for (auto _ : state) {
    Variant d1(StoreBillRequest{kYm, "", bill::kBillType}.Text(CallProc2Code::StoreNewBill)),
        d2 = bill.array;
    if (!Proc2(coor, CallProc2Code::StoreNewBill, d1, d2))
      state.SkipWithError(d1[0].AsText().c_str());
    // The untimed delete removes the bill just stored, under the number the store returned in d1,
    // so every iteration stores into the same database contents.
    state.PauseTiming();
    Variant del(DeleteBillRequest{kYm, d1.AsText()}.Text()), none;
    if (!Proc2(coor, CallProc2Code::DeleteBill, del, none)) state.SkipWithError("delete failed");
    state.ResumeTiming();
  }
  state.counters["lines"] = static_cast<double>(bill.lineRows.size());
}

// Times CallProc2 11 of the bill, stored once into `stored` (its number) first.
inline void TimeLoads(benchmark::State& state, ICoorDisp& coor, const BillData& bill,
                      std::string& stored) {
  // The bill is stored only while stored is empty, so a caller that keeps the string stores it
  // once and every run loads that same bill.
  if (stored.empty()) {
    Variant d1(StoreBillRequest{kYm, "", bill::kBillType}.Text(CallProc2Code::StoreNewBill)),
        d2 = bill.array;
    if (!Proc2(coor, CallProc2Code::StoreNewBill, d1, d2)) throw Error(d1[0].AsText());
    stored = d1.AsText();
  }
  for (auto _ : state) {
    Variant d1(LoadBillRequest{kYm, stored, bill::kBillType, "8001"}.Text()), d2;
    if (!Proc2(coor, CallProc2Code::LoadBill, d1, d2)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(d2);
  }
}

}  // namespace zid::bench
