// The demo bills: stored and executed through the coordinator's own services, so that they
// look exactly like bills the window made.

#include <cmath>
#include <functional>

#include "coordinator/bill_execute.h"
#include "coordinator/bill_store.h"
#include "coordinator/demo_seeder.h"
#include "coordinator/dept_rights.h"
#include "coordinator/goods_reply.h"
#include "coordinator/schema.h"
#include "platform/dates.h"
#include "protocol/bill_array.h"
#include "protocol/requests.h"

namespace zid::coord {
namespace {

// How one department's lines are priced in a demo bill; start and end are four-digit times.
struct LinePlan {
  double share;      // limited price as a share of the sale price (fixed price mode)
  int discount = 0;  // discount rate in percent instead, when not 0
  const char* start = "0800";
  const char* end = "2200";
};

struct BillPlan {
  // Only "cur" means today's month; any other text gives the month before.
  const char* ym;  // "cur" or "prev"
  const char* maker;
  const char* goodsPrefix;
  int goodsCount;
  std::vector<DeptRequest> depts;
  // Department i takes plan i, or the last plan once i runs past them; with three departments and
  // one plan, all three share it.
  std::vector<LinePlan> lines;  // by department; the last one repeats
  // Offsets in days from today for the lines' start and end dates.
  int fromDay, toDay;           // relative to today
  const char* note;
  bool execute = false;
};

// A copy of `p` whose rows pass through `edit` after their cells are copied.
PacketPtr Edited(const DataPacket& p, const std::function<void(size_t, PacketBuilder&)>& edit) {
  PacketBuilder b(p.Fields());
  for (size_t r = 0; r < p.RowCount(); ++r) {
    b.AddRow();
    for (int f = 0; f < p.FieldCount(); ++f) b.Set(f, p.Value(r, f));
    edit(r, b);
  }
  return b.Build();
}

// Returns at most `count` goods with f_mj=1 under the prefix, in code order.
std::vector<std::string> GoodsUnder(Database& db, const std::string& prefix, int count) {
  Statement s = db.Prepare(
      "select f_spbm from tbspda where f_mj=1 and f_spbm like ? order by f_spbm limit ?");
  s.Bind(1, prefix + "%").Bind(2, count);
  std::vector<std::string> out;
  while (s.Step()) out.push_back(s.Text(0));
  return out;
}

// An unknown employee gives an empty name.
std::string EmployeeName(Database& db, const std::string& code) {
  Statement s = db.Prepare("select f_zymc from tbzyda where f_zybm=?");
  s.Bind(1, code);
  return s.Step() ? s.Text(0) : std::string();
}

// Builds a bill array for the plan's goods and departments, rewrites the department lines and the
// header from the plan, then stores it as a new bill, executing it when the plan asks; any refusal
// from storing or executing propagates.
void MakeBill(Server& server, const BillPlan& plan) {
  Database& db = *server.db;
  const std::string today = server.clock.Today();
  const std::string ym = std::string(plan.ym) == "cur"
                             ? today.substr(0, 6)
                             : AddMonthsToYearMonth(today.substr(0, 6), -1);
  const auto goods = GoodsUnder(db, plan.goodsPrefix, plan.goodsCount);
  // A prefix with no goods skips the plan without storing anything.
  if (goods.empty()) return;
  Variant array = BuildGoodsArray(server, goods, plan.depts);
  const Date base = Date::Parse(today);
  const std::string from = base.AddDays(plan.fromDay).ToText();
  const std::string to = base.AddDays(plan.toDay).ToText();

  const DataPacket& lines = *bill::SlotPacket(array, bill::kDeptLineSlot);
  auto field = [&](const char* name) { return lines.FieldIndex(name); };
  array[bill::kDeptLineSlot] = Edited(lines, [&](size_t r, PacketBuilder& b) {
    // Row r takes department r mod the department count: with three departments, row 4 is
    // department 1.
    const size_t deptIndex = r % plan.depts.size();
    const LinePlan& lp = plan.lines[std::min(deptIndex, plan.lines.size() - 1)];
    const double sale = lines.Float(r, field("f_xsdj"));
    // A discount plan sets price mode 1 and puts the percentage in the price field; otherwise mode
    // 0 with a fixed price.
    b.SetInt(field("f_jgfs"), lp.discount ? 1 : 0);
    b.SetFloat(field("f_xsxl_xsdj"),
               lp.discount ? lp.discount : std::round(sale * lp.share * 10) / 10);
    b.SetText(field("f_qsrq"), from);
    b.SetText(field("f_jsrq"), to);
    b.SetText(field("f_qssj"), lp.start);
    b.SetText(field("f_jssj"), lp.end);
    b.SetFloat(field("f_xlsl"), 200);
    b.SetFloat(field("f_xdsl"), 2);
    b.SetFloat(field("f_sdxl"), 50);
    b.SetInt(field("f_xc"), 2);
  });

  auto fields = BillHeaderFields();
  fields.resize(8);
  PacketBuilder header(std::move(fields));
  header.AddRow();
  // A previous-month bill is dated the 20th of that month, keeping the making date inside the
  // bill's month.
  header.SetText(1, std::string(plan.ym) == "cur" ? today : ym + "20");
  header.SetText(2, plan.maker);
  header.SetText(3, EmployeeName(db, plan.maker));
  header.SetText(4, plan.note);
  header.SetText(5, "01");
  // Field 0, the number, and field 6 stay unset; StoreBill assigns the number.
  header.SetInt(7, 0);
  array[bill::kHeaderSlot] = header.Build();

  // Storing through StoreBill runs every server check, so a plan that breaks a rule fails here
  // like a window's bill would.
  const std::string number = StoreBill(server, ym, "", bill::kBillType, array);
  if (plan.execute)
    ExecuteBill(server,
                {bill::kBillType, ym, today, plan.maker, EmployeeName(db, plan.maker), number});
}

}  // namespace

void SeedDemoBills(Server& server, const DemoOptions& options) {
  // Units of type "02" or "11" get two bills by employee 8101 for department 0001; any other unit
  // gets six bills across several makers, departments and prefixes.
  const bool store = options.unitType == "02" || options.unitType == "11";
  std::vector<BillPlan> plans;
  if (store) {
    const std::vector<DeptRequest> own{{1, "0001", kOtherGroup}};
    // The first plan runs all day and is executed; the second uses the default 0800 to 2200 and
    // stays stored.
    plans = {
        {"cur", "8101", "0101", 2, own, {{0.8, 0, "0000", "2359"}}, -3, 10, "门店周末特价", true},
        {"cur", "8101", "0201", 2, own, {{0.85}}, 0, 6, "门店饮料特价"},
    };
  } else {
    // The second plan's first department runs from 2200 to 0200, across midnight; the fourth
    // prices its kind-0 request by a 90 percent discount.
    plans = {
        {"prev", "8001", "0102", 1, {{1, "0001", "0101"}}, {{0.9}}, -20, -5, "上月粮油特价"},
        {"cur",
         "8001",
         "0101",
         2,
         {{1, "0001", "0101"}, {1, "0003", "0101"}},
         {{0.8, 0, "2200", "0200"}, {0.8, 0, "0000", "2359"}},
         -5,
         20,
         "零食夜间特价（已执行）",
         true},
        {"cur",
         "8002",
         "01",
         3,
         {{1, "0001", "0101"}, {1, "0002", "0101"}, {1, "1001", "0201"}},
         {{0.85}},
         0,
         6,
         "食品周末特价"},
        {"cur",
         "8002",
         "0201",
         2,
         {{0, "0101", "0101"}, {1, "1001", "0201"}},
         {{0, 90}, {0.7}},
         1,
         14,
         "饮料折扣"},
        {"cur",
         "8001",
         "03",
         2,
         {{1, "0001", "0101"}, {1, "0005", "0102"}},
         {{0.85}},
         0,
         10,
         "日化跨区特价"},
        {"cur",
         "8003",
         "0202",
         2,
         {{1, "1001", "0201"}, {1, "1002", "0202"}},
         {{0.88}, {0.6}},
         2,
         9,
         "柜组茶饮特价"},
    };
  }
  // Plans are made in order, each as its own bill and transaction.
  for (const BillPlan& plan : plans) MakeBill(server, plan);
}

}  // namespace zid::coord
