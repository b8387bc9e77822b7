#include "coordinator/bill_execute.h"

#include <utility>
#include <vector>

#include "coordinator/bill_rules.h"
#include "coordinator/bill_store.h"
#include "coordinator/dept_rights.h"
#include "coordinator/packet_io.h"
#include "coordinator/query_service.h"
#include "coordinator/schema.h"
#include "platform/dates.h"
#include "protocol/policy_macros.h"

namespace zid::coord {
namespace {

int Minutes(std::string_view hhmm) {
  return (hhmm[0] - '0') * 600 + (hhmm[1] - '0') * 60 + (hhmm[2] - '0') * 10 + (hhmm[3] - '0');
}

// A window as one or two minute ranges of one day.
std::vector<std::pair<int, int>> Spans(std::string_view start, std::string_view end) {
  const int s = Minutes(start), e = Minutes(end);
  if (s <= e) return {{s, e}};
  return {{s, 24 * 60 - 1}, {0, e}};
}

struct Line {
  int row;
  std::string goods, dept, from, to, start, end;
};

// The lines prices are made of (the bill's rules were checked before).
std::vector<Line> ReadLines(Database& db, const std::string& ym, const std::string& billNo) {
  Statement s = db.Prepare(
      "select f_hh, coalesce(f_spbm,''), coalesce(f_bmbm,''), coalesce(f_qsrq,''), "
      "coalesce(f_jsrq,''), coalesce(f_qssj,''), coalesce(f_jssj,'') from " +
      MonthTableName(ym, MonthTable::Lines) + " where f_djh=? order by f_hh");
  s.Bind(1, billNo);
  std::vector<Line> out;
  while (s.Step())
    out.push_back({static_cast<int>(s.Int(0)), s.Text(1), s.Text(2), s.Text(3), s.Text(4),
                   s.Text(5), s.Text(6)});
  if (out.empty()) throw Refusal("单据 " + billNo + " 没有定价明细，不能执行！");
  return out;
}

void WritePrices(Server& server, const ExecuteBillRequest& r, const std::vector<Line>& lines) {
  Database& db = *server.db;
  Statement overlapping = db.Prepare(
      "select f_id, f_qssj, f_jssj from tbxsxljg where f_spbm=? and f_bmbm=? and f_qsrq<=? and "
      "f_jsrq>=?");
  Statement drop = db.Prepare("delete from tbxsxljg where f_id=?");
  Statement insert = db.Prepare(
      "insert into tbxsxljg(f_spbm, f_bmbm, f_jgfs, f_xsxl_xsdj, f_qsrq, f_jsrq, f_qssj, f_jssj, "
      "f_xlsl, f_xdsl, f_sdxl, f_xc, f_fmbz, f_tgj, f_djny, f_djh, f_zxsj) "
      "select f_spbm, f_bmbm, coalesce(f_jgfs,0), coalesce(f_xsxl_xsdj,0), f_qsrq, f_jsrq, f_qssj, "
      "f_jssj, coalesce(f_xlsl,0), coalesce(f_xdsl,0), coalesce(f_sdxl,0), coalesce(f_xc,0), "
      "coalesce(f_fmbz,0), coalesce(f_tgj,0), ?1, f_djh, ?2 from " +
      MonthTableName(r.ym, MonthTable::Lines) + " where f_djh=?3 and f_hh=?4");
  const std::string when = server.clock.DateTimeText();
  for (const Line& l : lines) {
    std::vector<std::int64_t> replaced;
    overlapping.Bind(1, l.goods).Bind(2, l.dept).Bind(3, l.to).Bind(4, l.from);
    while (overlapping.Step())
      if (TimeWindowsOverlap(l.start, l.end, overlapping.TextView(1), overlapping.TextView(2)))
        replaced.push_back(overlapping.Int(0));
    overlapping.Reset();
    for (std::int64_t id : replaced) drop.Bind(1, id).Run();
    insert.Bind(1, r.ym).Bind(2, when).Bind(3, r.billNo).Bind(4, l.row).Run();
  }
}

}  // namespace

bool TimeWindowsOverlap(std::string_view start1, std::string_view end1, std::string_view start2,
                        std::string_view end2) {
  if (!IsTimeText(start1) || !IsTimeText(end1) || !IsTimeText(start2) || !IsTimeText(end2))
    return true;  // an unreadable stored window is replaced rather than kept beside the new one
  for (auto [a1, b1] : Spans(start1, end1))
    for (auto [a2, b2] : Spans(start2, end2))
      if (a1 <= b2 && a2 <= b1) return true;
  return false;
}

std::vector<std::string> BlockingPolicyFindings(Server& server, const std::string& billType,
                                                const std::string& ym, const std::string& billNo,
                                                const std::string& op) {
  Database& db = *server.db;
  const std::string today = server.clock.Today();
  Statement s = db.Prepare(
      "select f_xh, coalesce(f_clmc,''), coalesce(f_clnl,'') from tbDjzxpdcl where f_qsrq<=?1 and "
      "f_jsrq>=?1 and f_sfyx='1' and f_cllx=1 and (f_djlx=?2 or f_djlx=100) order by f_xh");
  s.Bind(1, today).Bind(2, billType);
  std::vector<std::string> findings;
  while (s.Step()) {
    const std::string name = s.Text(1);
    try {
      const PacketPtr rows =
          RunReadOnlyQuery(db, SubstituteMacros(s.TextView(2), today, op, billNo, ym));
      if (rows->RowCount() > 0)
        findings.push_back("执行策略“" + name + "”发现 " + std::to_string(rows->RowCount()) +
                           " 条不满足规则的数据，不能执行！");
    } catch (const Error& e) {
      findings.push_back("执行策略“" + name + "”无法检查：" + e.what());
    }
  }
  return findings;
}

void ExecuteBill(Server& server, const ExecuteBillRequest& r) {
  Database& db = *server.db;
  CheckYearMonth(r.ym);
  Transaction tx(db);
  // Executions replace each other's prices: one at a time.
  db.LockForWriting("prices");
  const BillHeader head = ReadBillHeader(db, r.ym, r.billNo, true);
  if (head.executed) throw Refusal("单据 " + r.billNo + " 已执行，不能再次执行！");
  const DeptRange range(db, r.op);
  CheckStoredLines(db, r.ym, r.billNo, range, "执行");
  // Whatever reached the tables since the bill was stored is held to the rules once more.
  CheckBillRules(db, head.maker, LoadBillRows(db, r.ym, MonthTable::Goods, r.billNo).get(),
                 LoadBillRows(db, r.ym, MonthTable::Lines, r.billNo).get(), "执行");
  const std::vector<Line> lines = ReadLines(db, r.ym, r.billNo);
  const auto findings =
      BlockingPolicyFindings(server, std::to_string(head.type), r.ym, r.billNo, r.op);
  if (!findings.empty()) throw Refusal(findings);
  WritePrices(server, r, lines);
  Statement mark = db.Prepare("update " + MonthTableName(r.ym, MonthTable::Header) +
                              " set f_zxbz=1, f_zxrq=?, f_zxrbm=?, f_zxrmc=? where f_djh=?");
  mark.BindAll(server.clock.Today(), r.op, r.opName, r.billNo).Run();
  tx.Commit();
}

}  // namespace zid::coord
