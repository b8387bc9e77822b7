/*
 * Serves the coordinator's operations from in-memory data for client-side tests. FakeServer owns a
 * FakeCoordinator whose handler passes every Invoke to FakeServer::Invoke. Invoke first applies
 * the failing set and succeedTimes to the date, base-info, parameter and recordset operations,
 * then Answer dispatches by id to Query, Proc and Proc2. A test fills the public fields (params,
 * departments, bills, failing) before the calls and reads queries and procs afterwards. Replies
 * are packets built by MakePacket from field lists and positional rows, and a refusal puts one
 * text in the message argument and returns false.
 */
#pragma once
// A small in-memory pricing server behind the fake coordinator: system parameters, the
// department packet, adjustment types and periods, a goods tree and a list of bills with
// their bill arrays. Any operation can be made to fail by name.

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/coor_disp.h"
#include "platform/data_packet.h"
#include "platform/recordset.h"
#include "protocol/bill_array.h"
#include "protocol/bill_fields.h"
#include "protocol/requests.h"
#include "support/fake_coordinator.h"

namespace zid::testing {

using Row = std::vector<Variant>;

// Values go in by column index, so each Row follows the order of fields; a shorter row sets only
// its first r.size() columns.
inline PacketPtr MakePacket(std::vector<FieldDef> fields, const std::vector<Row>& rows) {
  PacketBuilder b(std::move(fields));
  for (const Row& r : rows) {
    b.AddRow();
    for (size_t i = 0; i < r.size(); ++i) b.Set(static_cast<int>(i), r[i]);
  }
  return b.Build();
}

// Text columns are 60 wide; the numeric columns below take width 0.
inline FieldDef Tx(const char* n) {
  return {n, FieldType::Text, 60};
}
inline FieldDef In(const char* n) {
  return {n, FieldType::Integer, 0};
}
inline FieldDef Fl(const char* n) {
  return {n, FieldType::Float, 0};
}

// One department line of a goods in a reply.
struct DeptLine {
  std::string dept, name;
  int kind = 1;  // f_bmlx
  double cost = 8, sale = 10, member = 9.5, lowest = 7;
  int mode = 0;  // f_jgfs
  std::string from = "20080115", to = "20080131", startTime = "0800", endTime = "2200";
  double limited = 9, supply = 0;
  int cardLimit = 2;
  std::string category = "01";
};

struct Goods {
  std::string code, number, name;
  double tax = 13;
  std::vector<DeptLine> lines;
  std::vector<std::string> barcodes;
  std::vector<std::pair<std::string, std::string>> bundles;  // code, name
  std::vector<std::string> suppliers;
  std::string note;
  int leaf = 1;
};

struct Bill {
  std::string no, makingDate = "20080115", maker = "8001", makerName = "张三", note;
  std::string type, period;
  int serial = 0;
  int executed = 0;
  bool foreign = false;  // holds a department outside the operator's range
  std::vector<Goods> goods;
};

// One 25-column row per goods: only code, number, name, tax (in both f_sl and f_xxsl), leaf and
// note vary, and the rest are fixed values.
inline PacketPtr GoodsPacket(const std::vector<Goods>& goods) {
  std::vector<Row> rows;
  for (const Goods& g : goods) {
    rows.push_back({g.code, g.number, g.name,     "产地", "规格", "品牌", g.tax, g.tax, "个",
                    "M01",  "厂商",   "20071201", 365,    1,      0,      0,     "",    "20070101",
                    3,      g.leaf,   0,          0,      "1",    "0",    g.note});
  }
  return MakePacket({Tx("f_spbm"),   Tx("f_sphh"), Tx("f_spmc"), Tx("f_spcd"), Tx("f_ggxh"),
                     Tx("f_sppp"),   Fl("f_sl"),   Fl("f_xxsl"), Tx("f_jldw"), Tx("f_sccsbm"),
                     Tx("f_csmc"),   Tx("f_ydrq"), In("f_bzq"),  In("f_xskz"), In("f_jjqsyf"),
                     In("f_jjjsyf"), Tx("f_spbz"), Tx("f_jdrq"), In("f_jb"),   In("f_mj"),
                     In("f_phhs"),   In("f_zmqy"), Tx("f_jyqy"), Tx("f_jlsx"), Tx("f_djbz")},
                    rows);
}

inline PacketPtr DeptLinePacket(const std::vector<Goods>& goods) {
  std::vector<Row> rows;
  // f_plxh counts across the whole packet, not per goods: two goods of two lines each get 1, 2, 3,
  // 4.
  int order = 0;
  for (const Goods& g : goods) {
    for (const DeptLine& l : g.lines) {
      // The previous values are those in effect when the line came: its own, as the
      // server's goods replies give them and a bill stored from such lines keeps them.
      rows.push_back({g.code,      l.dept,      l.name,   ++order,  l.cost,     l.sale,
                      l.member,    l.lowest,    l.kind,   l.mode,   l.from,     l.to,
                      l.startTime, l.endTime,   100.0,    5.0,      10.0,       l.limited,
                      l.category,  l.cardLimit, l.supply, 1,        "01",       "正常",
                      g.tax,       l.cost,      l.sale,   l.member, l.lowest,   5.0,
                      l.limited,   l.supply,    l.from,   l.to,     l.cardLimit});
    }
  }
  return MakePacket({Tx("f_spbm"),  Tx("f_bmbm"),  Tx("f_bmmc"),      In("f_plxh"),   Fl("f_zhjj"),
                     Fl("f_xsdj"),  Fl("f_hyj"),   Fl("f_zdsj"),      In("f_bmlx"),   In("f_jgfs"),
                     Tx("f_qsrq"),  Tx("f_jsrq"),  Tx("f_qssj"),      Tx("f_jssj"),   Fl("f_xlsl"),
                     Fl("f_xdsl"),  Fl("f_sdxl"),  Fl("f_xsxl_xsdj"), Tx("f_flbm"),   In("f_xc"),
                     Fl("f_tgj"),   In("f_fmbz"),  Tx("f_jyztbm"),    Tx("f_jyztmc"), Fl("f_sl"),
                     Fl("f_yzhjj"), Fl("f_yxsdj"), Fl("f_yhyj"),      Fl("f_yzdsj"),  Fl("f_yxdsl"),
                     Fl("f_yxljg"), Fl("f_ytgj"),  Tx("f_yqsrq"),     Tx("f_yjsrq"),  In("f_yxc")},
                    rows);
}

inline Variant BillArray(const Bill& b) {
  Variant a = bill::MakeBillArray();
  // The header packet has exactly one row, taken from the bill's fields.
  a[bill::kHeaderSlot] =
      Variant(MakePacket({Tx("f_djh"), Tx("f_zdrq"), Tx("f_zdrbm"), Tx("f_zdrmc"), Tx("f_djbz"),
                          Tx("f_Lxbm"), Tx("f_dqbm"), In("f_xh"), In("f_zxbz")},
                         {{b.no, b.makingDate, b.maker, b.makerName, b.note, b.type, b.period,
                           b.serial, b.executed}}));
  a[bill::kGoodsSlot] = Variant(GoodsPacket(b.goods));
  a[bill::kDeptLineSlot] = Variant(DeptLinePacket(b.goods));
  std::vector<Row> barcodes, bundles, suppliers, attributes;
  for (const Goods& g : b.goods) {
    // Barcodes and suppliers are numbered from 1 within each goods, which is why n is reset before
    // the suppliers.
    int n = 0;
    for (const auto& t : g.barcodes)
      barcodes.push_back({g.code, ++n, t, "个", 1.0, "产地", "规格"});
    for (const auto& [code, name] : g.bundles)
      bundles.push_back({g.code, code, "H" + code, name, 2.0});
    n = 0;
    for (const auto& s : g.suppliers)
      suppliers.push_back({g.code, ++n, s, "供应商" + s, 8.0, 9.0, "30", "1"});
    // Every goods gets one attribute row, whatever its other lists hold.
    attributes.push_back({g.code, 1, "A1", "属性"});
  }
  a[bill::kBarcodeSlot] = Variant(MakePacket({Tx("f_spbm"), In("f_xh"), Tx("f_sptm"), Tx("f_jldw"),
                                              Fl("f_dwbl"), Tx("f_spcd"), Tx("f_ggxh")},
                                             barcodes));
  a[bill::kBundleSlot] = Variant(MakePacket(
      {Tx("f_spbm"), Tx("f_bkbspbm"), Tx("f_bkbsphh"), Tx("f_bkbspmc"), Fl("f_kbsl")}, bundles));
  a[bill::kSupplierSlot] =
      Variant(MakePacket({Tx("f_spbm"), In("f_xh"), Tx("f_gysbm"), Tx("f_gysmc"), Fl("f_zhjj"),
                          Fl("f_zghdjj"), Tx("f_sx"), Tx("f_jyfs")},
                         suppliers));
  a[bill::kAttributeSlot] =
      Variant(MakePacket({Tx("f_spbm"), In("f_xh"), Tx("f_sxbm"), Tx("f_sxmc")}, attributes));
  return a;
}

// Rows of the department request (CallProc PricingDepartments), in the order of
// bill::DeptTreeFields.
inline PacketPtr DepartmentRows(const std::vector<Row>& rows) {
  return MakePacket(bill::DeptTreeFields(), rows);
}

class FakeServer {
 public:
  std::string ym = "200801", date = "20080115", operatorName = "张三";
  std::map<std::string, std::string> params = {
      {"dwlx", "01"}, {"qyny", "200711"}, {"dybm", "0001"}, {"hykxc", "3"}, {"mdzdysj", "1"}};
  int level1Categories = 1;
  // The second type's f_xc is left null.
  std::vector<Row> types = {{"01", "节日特价", 5}, {"02", "周末特价", Variant()}};
  std::vector<Row> periods = {{"D01", 0, "20080120", "20080220"},
                              {"D01", 2, "20080201", "20080301"}};
  // One top-level category "01" with two leaf categories of two departments each, and a
  // department held directly by "01".
  std::vector<Row> departments = {
      {0, "01", "门店", 1, 0, 0, "", ""},           {0, "0101", "东区", 2, 1, 0, "", ""},
      {0, "0101", "东区", 2, 1, 1, "1001", "一店"}, {0, "0101", "东区", 2, 1, 1, "1002", "二店"},
      {0, "0102", "西区", 2, 1, 0, "", ""},         {0, "0102", "西区", 2, 1, 1, "1003", "三店"},
      {1, "01", "", 1, 1, 1, "1009", "直营店"}};
  // Order matters: LastBill, FirstBill, PriorBill and NextBill follow this vector, and the bill
  // list query returns it as it stands.
  std::vector<Bill> bills;
  // Operation names: "GetSysParams", "query:tbTjdq", a CallProc code (FailProc), ...
  std::set<std::string> failing;
  // Checked only for those five operations: the count drops on each call, and a call fails once
  // the count was already 0, so 2 lets two calls through and fails every later one.
  std::map<std::string, int> succeedTimes;  // an operation that fails after so many calls
  std::vector<std::string> queries;
  // The numbered calls received: CallProc, CallProc2 or both, by code, with their text.
  struct ProcCall {
    int proc;  // 1: CallProc, 2: CallProc2
    std::int32_t code;
    std::string request;
  };
  std::vector<ProcCall> procs;

  static std::string Name(CallProcCode code) {
    return "CallProc" + std::to_string(CodeValue(code));
  }
  static std::string Name(CallProc2Code code) {
    // The underscore keeps codes apart: CallProc2 code 5 is "CallProc2_5", which cannot collide
    // with CallProc code 25, "CallProc25".
    return "CallProc2_" + std::to_string(CodeValue(code));
  }
  // The calls with this code, in order.
  template <class Code>
  std::vector<std::string> Requests(Code code) const {
    std::vector<std::string> out;
    // The kind is chosen by the code's type: CallProcCode selects calls recorded with proc 1, and
    // any other code type selects proc 2.
    for (const ProcCall& p : procs)
      if (p.proc == (std::is_same_v<Code, CallProcCode> ? 1 : 2) && p.code == CodeValue(code))
        out.push_back(p.request);
    return out;
  }

  FakeCoordinator& Coordinator() { return *coor_; }
  ICoorDisp* Disp() { return coor_.Get(); }

  FakeServer() : coor_(MakeCounted<FakeCoordinator>()) {
    // The handler keeps this, so the coordinator answers from this object's fields and must not be
    // called after the FakeServer is destroyed; a copied FakeServer still shares the original's
    // coordinator.
    coor_->SetHandler(
        [this](std::int32_t id, std::span<Variant> args) { return Invoke(id, args); });
  }

  // What the coordinator answers; a host's coordinator may forward its calls here.
  Variant Invoke(std::int32_t id, std::span<Variant> args) {
    // QueryData, CallProc and CallProc2 apply failing in their own handlers, and GetDBType is
    // never refused.
    static const std::map<std::int32_t, std::string> names = {
        {dispid::GetCurYearMonth, "GetCurYearMonth"},
        {dispid::GetCurDate, "GetCurDate"},
        {dispid::GetBaseInfo, "GetBaseInfo"},
        {dispid::GetSysParams, "GetSysParams"},
        {dispid::OpenRecordset, "OpenRecordset"}};
    if (auto it = names.find(id); it != names.end()) {
      // The message goes to the last argument: args[0] for GetCurDate, args[1] for GetBaseInfo.
      if (failing.count(it->second)) return Fail(args.back());
      if (auto left = succeedTimes.find(it->second); left != succeedTimes.end()) {
        if (left->second-- <= 0) return Fail(args.back());
      }
    }
    return Answer(id, args);
  }

  Bill* FindBill(const std::string& no) {
    for (auto& b : bills) {
      // Returns the first bill with that number; the pointer lasts only while bills is not
      // resized.
      if (b.no == no) return &b;
    }
    return nullptr;
  }

 private:
  static Variant Fail(Variant& out) {
    out = Variant::TextArray({"服务器拒绝了请求"});
    return Variant(false);
  }

  Variant Query(const std::string& sql, Variant& out) {
    // Recorded before the failing check, so a refused query still shows in queries.
    queries.push_back(sql);
    const auto has = [&](const char* part) { return sql.find(part) != std::string::npos; };
    for (const auto& f : failing) {
      if (f.rfind("query:", 0) == 0 && has(f.substr(6).c_str())) return Fail(out);
    }
    // The first table name found decides: SQL naming both tbbmda and _spdj_zb gets the department
    // name packet.
    if (has("tbdjbmflda")) {
      out = Variant(MakePacket({In("count")}, {{level1Categories}}));
    } else if (has("tbTjlxda")) {
      out = Variant(MakePacket({Tx("f_lxbm"), Tx("f_lxmc"), In("f_xc")}, types));
    } else if (has("tbTjdq")) {
      out = Variant(MakePacket({Tx("f_dqbm"), In("f_xh"), Tx("f_qsrq"), Tx("f_jsrq")}, periods));
    } else if (has("tbbmda")) {
      out = Variant(MakePacket({Tx("f_bmmc")}, {{"本店"}}));
    } else if (has("_spdj_zb")) {
      std::vector<Row> rows;
      for (const auto& b : bills)
        rows.push_back({b.no, b.makingDate, b.maker, b.makerName, b.note});
      out = Variant(MakePacket(
          {Tx("f_djh"), Tx("f_zdrq"), Tx("f_zdrbm"), Tx("f_zdrmc"), Tx("f_djbz")}, rows));
    } else {
      // Any other SQL succeeds with an empty one-column packet.
      out = Variant(MakePacket({Tx("x")}, {}));
    }
    return Variant(true);
  }

  // Bill numbers in order (the list is whatever the test puts in it).
  std::vector<std::string> Numbers() const {
    std::vector<std::string> n;
    for (const auto& b : bills) n.push_back(b.no);
    return n;
  }

  Variant Proc(CallProcCode code, Variant& data) {
    const std::string request = data.AsText();
    // Recorded before the failing check, as queries are.
    procs.push_back({1, CodeValue(code), request});
    if (failing.count(Name(code))) return Fail(data);
    // The bill requests below read f[1], so they need at least two fields.
    const auto f = SplitRequest(request);
    const auto n = Numbers();
    if (code == CallProcCode::PricingDepartments) {
      data = Variant(DepartmentRows(departments));
      return Variant(true);
    }
    if (code == CallProcCode::LastBill || code == CallProcCode::FirstBill) {
      std::vector<std::string> pool = n;
      // A condition on f_zdrq narrows the pool to bills made on the 8 characters after the quote.
      // With bill A made 20080115 and bill B made 20080116, f_zdrq='20080115' makes both LastBill
      // and FirstBill answer A; an empty pool answers "0".
      if (const size_t at = f[1].find("f_zdrq='"); at != std::string::npos) {
        const std::string day = f[1].substr(at + 8, 8);
        pool.clear();
        for (const auto& b : bills) {
          if (b.makingDate == day) pool.push_back(b.no);
        }
      }
      data = Variant(pool.empty()                     ? std::string("0")
                     : code == CallProcCode::LastBill ? pool.back()
                                                      : pool.front());
      return Variant(true);
    }
    // A number not in bills comes back unchanged, and stepping past either end returns the same
    // number: PriorBill on the first bill gives the first bill.
    if (NavigationRequest::Steps(code)) {
      const auto it = std::find(n.begin(), n.end(), f[1]);
      std::string r = f[1];
      if (it != n.end()) {
        if (code == CallProcCode::PriorBill && it != n.begin()) r = *(it - 1);
        if (code == CallProcCode::NextBill && it + 1 != n.end()) r = *(it + 1);
      }
      data = Variant(r);
      return Variant(true);
    }
    // Every other CallProc code is refused.
    return Fail(data);
  }

  Variant Proc2(CallProc2Code code, Variant& data1, Variant& data2) {
    procs.push_back({2, CodeValue(code), data1.AsText()});
    if (failing.count(Name(code))) return Fail(data1);
    if (code == CallProc2Code::LoadBill) {
      const Bill* b = FindBill(LoadBillRequest::Parse(data1.AsText()).billNo);
      if (!b) return Fail(data1);
      // data1 tells whether the bill holds departments outside the operator's range: "0" for a
      // foreign bill, "1" otherwise.
      data1 = Variant(b->foreign ? "0" : "1");
      data2 = BillArray(*b);
      return Variant(true);
    }
    // LoadBill is the only CallProc2 code answered.
    return Fail(data1);
  }

  Variant Answer(std::int32_t id, std::span<Variant> args) {
    switch (id) {
      case dispid::QueryData: return Query(args[0].AsText(), args[1]);
      case dispid::GetCurYearMonth: args[0] = Variant(ym); return Variant(true);
      // The date gets a fixed time 103000 appended.
      case dispid::GetCurDate: args[0] = Variant(date + "103000"); return Variant(true);
      case dispid::GetBaseInfo:
        args[1] = Variant(MakePacket({Tx("f_zymc")}, {{operatorName}}));
        return Variant(true);
      // Returns the type text itself as the result, not a success flag.
      case dispid::GetDBType: return Variant("SQLSERVER");
      case dispid::GetSysParams: {
        std::vector<Row> rows;
        for (const auto& [k, v] : params) rows.push_back({k, v});
        args[0] = Variant(MakePacket({Tx("f_Csmc"), Tx("f_csz")}, rows));
        return Variant(true);
      }
      case dispid::OpenRecordset: {
        queries.push_back(args[0].AsText());
        // SQL containing "f_jb=1 " with its space gets two top-level rows; any other SQL gets the
        // one child row 0101.
        const bool top = args[0].AsText().find("f_jb=1 ") != std::string::npos;
        std::vector<Row> rows;
        if (top)
          rows = {{"01", "食品", 0, 1}, {"02", "日用", 1, 1}};
        else
          rows = {{"0101", "饼干", 1, 2}};
        args[1] = Variant(ComPtr<DispatchObject>(MakeCounted<Recordset>(
            MakePacket({Tx("f_spbm"), Tx("f_spmc"), In("f_mj"), In("f_jb")}, rows))));
        return Variant(true);
      }
      case dispid::CallProc: return Proc(static_cast<CallProcCode>(args[0].AsInt()), args[1]);
      case dispid::CallProc2:
        return Proc2(static_cast<CallProc2Code>(args[0].AsInt()), args[1], args[2]);
      // An id outside these cases throws Error instead of returning a refusal.
      default: throw Error("unknown operation");
    }
  }

  ComPtr<FakeCoordinator> coor_;
};

}  // namespace zid::testing
