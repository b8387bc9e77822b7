#include "coordinator/bill_execute.h"

#include <set>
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

// Puts every line of the bill into effect, in line order, as one statement. Then a price
// gives way to each later one (an earlier price, or an earlier line of this bill) of the same
// goods and department whose dates overlap and whose time window shares a minute: what
// replacing them line by line leaves, found at once. The databases compare the codes and
// dates (ignoring letter case, as everywhere else); the time windows are compared here.
void WritePrices(Server& server, const ExecuteBillRequest& r) {
  Database& db = *server.db;
  Statement last = db.Prepare("select coalesce(max(f_id),0) from tbxsxljg");
  last.Step();
  const std::int64_t before = last.Int(0);
  last.Reset();
  Statement insert = db.Prepare(
      "insert into tbxsxljg(f_spbm, f_bmbm, f_jgfs, f_xsxl_xsdj, f_qsrq, f_jsrq, f_qssj, f_jssj, "
      "f_xlsl, f_xdsl, f_sdxl, f_xc, f_fmbz, f_tgj, f_djny, f_djh, f_zxsj) "
      "select f_spbm, f_bmbm, coalesce(f_jgfs,0), coalesce(f_xsxl_xsdj,0), f_qsrq, f_jsrq, f_qssj, "
      "f_jssj, coalesce(f_xlsl,0), coalesce(f_xdsl,0), coalesce(f_sdxl,0), coalesce(f_xc,0), "
      "coalesce(f_fmbz,0), coalesce(f_tgj,0), ?1, f_djh, ?2 from " +
      MonthTableName(r.ym, MonthTable::Lines) + " where f_djh=?3 order by f_hh");
  insert.Bind(1, r.ym).Bind(2, server.clock.DateTimeText()).Bind(3, r.billNo).Run();
  // PostgreSQL plans the join below on statistics that do not know these rows yet; taken
  // for nearly empty, the table would be scanned whole for every new row. (Analyzing reads a
  // bounded sample and counts this transaction's rows.)
  if (db.Kind() == Backend::kPostgres) db.Exec("analyze tbxsxljg");
  // Executions take the lock "prices": the new rows are the ones past `before`.
  Statement overlapping = db.Prepare(
      "select n.f_id, p.f_id, coalesce(n.f_qssj,''), coalesce(n.f_jssj,''), "
      "coalesce(p.f_qssj,''), coalesce(p.f_jssj,'') from tbxsxljg n join tbxsxljg p on "
      "p.f_spbm=coalesce(n.f_spbm,'') and p.f_bmbm=coalesce(n.f_bmbm,'') and "
      "p.f_qsrq<=coalesce(n.f_jsrq,'') and p.f_jsrq>=coalesce(n.f_qsrq,'') and p.f_id<>n.f_id "
      "where n.f_id>?");
  overlapping.Bind(1, before);
  std::set<std::int64_t> replaced;
  while (overlapping.Step()) {
    const std::int64_t id = overlapping.Int(1);
    if (id < overlapping.Int(0) &&
        TimeWindowsOverlap(overlapping.TextView(2), overlapping.TextView(3),
                           overlapping.TextView(4), overlapping.TextView(5)))
      replaced.insert(id);
  }
  overlapping.Reset();
  Statement drop = db.Prepare("delete from tbxsxljg where f_id=?");
  for (std::int64_t id : replaced) drop.Bind(1, id).Run();
}

// Who executes: the session's employee on a network server (the request's operator is the
// session's, checked before), else the operator; his name as the archive has it, never as
// the request says.
std::pair<std::string, std::string> Executor(Server& server, const ExecuteBillRequest& r) {
  const std::string code = server.actingEmployee.empty() ? r.op : server.actingEmployee;
  Statement s = server.db->Prepare("select coalesce(f_zymc,'') from tbzyda where f_zybm=?");
  s.Bind(1, code);
  if (!s.Step()) throw Refusal("职员 " + code + " 不存在，不能执行！");
  return {code, s.Text(0)};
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
  // One read of the stored lines serves the range check and the rules.
  const PacketPtr lines = LoadBillRows(db, r.ym, MonthTable::Lines, r.billNo);
  CheckLinesInRange(lines.get(), range, "执行");
  // Whatever reached the tables since the bill was stored is held to the rules once more.
  CheckBillRules(db, head.maker, LoadBillRows(db, r.ym, MonthTable::Goods, r.billNo).get(),
                 lines.get(), "执行");
  if (lines->RowCount() == 0) throw Refusal("单据 " + r.billNo + " 没有定价明细，不能执行！");
  const auto findings =
      BlockingPolicyFindings(server, std::to_string(head.type), r.ym, r.billNo, r.op);
  if (!findings.empty()) throw Refusal(findings);
  WritePrices(server, r);
  Statement mark = db.Prepare("update " + MonthTableName(r.ym, MonthTable::Header) +
                              " set f_zxbz=1, f_zxrq=?, f_zxrbm=?, f_zxrmc=? where f_djh=?");
  const auto [executor, name] = Executor(server, r);
  mark.BindAll(server.clock.Today(), executor, name, r.billNo).Run();
  tx.Commit();
}

}  // namespace zid::coord
