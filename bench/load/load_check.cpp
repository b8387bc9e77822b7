/*
 * Reads the stored bills through the coordinator's query dispatch and compares them with the
 * clients' ledger, collecting each mismatch as a text instead of stopping. CheckDatabase first
 * runs table-wide checks for orphan detail rows, repeated numbers and stray prices. WholeBills
 * then counts every table per bill and matches those counts to the shape written in each bill's
 * note, and AgainstLedger compares the resulting bills with what clients were told. Any exception
 * during the queries ends the checks with one more problem text.
 */
#include "load_check.h"

#include <map>
#include <sstream>

#include "coordinator/testing/test_bills.h"
#include "platform/data_packet.h"
#include "platform/errors.h"

namespace zid::load {
namespace {

// Invokes QueryData with the SQL and an empty slot. On success the slot holds the result packet;
// on failure it holds an array whose first item is the message, which follows the SQL in the
// Error's text.
PacketPtr Query(ICoorDisp& coor, const std::string& sql) {
  std::vector<Variant> args{Variant(sql), Variant()};
  if (!coor.Invoke(dispid::QueryData, args).AsBool())
    throw Error(sql + "：" + (args[1].IsArray() ? args[1][0].AsText() : std::string()));
  return args[1].Packet();
}

std::string Scalar(ICoorDisp& coor, const std::string& sql) {
  const PacketPtr p = Query(coor, sql);
  // An empty result gives an empty string, so a caller comparing with "0" records a problem.
  return p->RowCount() ? p->AsText(0, 0) : std::string();
}

struct StoredBill {
  std::string note;
  bool executed = false;
};

// Rows per bill number of a grouped query "select f_djh, count(*) ... group by f_djh".
std::map<std::string, long> PerBill(ICoorDisp& coor, const std::string& sql) {
  std::map<std::string, long> out;
  const PacketPtr rows = Query(coor, sql);
  for (size_t r = 0; r < rows->RowCount(); ++r)
    out[rows->AsText(r, 0)] = std::stol(rows->AsText(r, 1));
  return out;
}

// Each stored bill whole: its goods lines, barcodes and department lines as its note says,
// and, when executed, exactly its lines as prices in effect. (Counted table by table: a
// correlated count per bill would scan the prices once per bill.)
std::map<std::string, StoredBill> WholeBills(ICoorDisp& coor, std::vector<std::string>& problems) {
  const std::string ym = test::churn::kYm, t = "tb" + ym + "_spdj_";
  const auto count = [&](const std::string& table) {
    return PerBill(coor, "select f_djh, count(*) from " + t + table + " group by f_djh");
  };
  std::map<std::string, long> goods = count("sp"), barcodes = count("tm"), lines = count("lsdzb"),
                              prices = PerBill(coor,
                                               "select f_djh, count(*) from tbxsxljg where "
                                               "f_djny='" +
                                                   ym + "' group by f_djh"),
                              matching = PerBill(
                                  coor,
                                  "select p.f_djh, count(*) from tbxsxljg p join " + t +
                                      "lsdzb l on l.f_djh=p.f_djh and l.f_spbm=p.f_spbm and "
                                      "l.f_bmbm=p.f_bmbm and l.f_qsrq=p.f_qsrq and "
                                      "l.f_jsrq=p.f_jsrq and l.f_qssj=p.f_qssj and "
                                      "l.f_jssj=p.f_jssj and l.f_xsxl_xsdj=p.f_xsxl_xsdj where "
                                      "p.f_djny='" +
                                      ym + "' group by p.f_djh");
  const PacketPtr bills = Query(coor, "select f_djh, f_djbz, f_zxbz from " + t + "zb");
  std::map<std::string, StoredBill> out;
  for (size_t r = 0; r < bills->RowCount(); ++r) {
    const std::string no = bills->AsText(r, 0);
    StoredBill& b = out[no];
    b.note = bills->AsText(r, 1);
    b.executed = bills->AsText(r, 2) == "1";
    // The note's first word is skipped; the next two numbers are the expected goods count (also
    // the barcode count) and the department-line count.
    std::istringstream shape(b.note);
    std::string word;
    long goodsCount = -1, lineCount = -1;
    shape >> word >> goodsCount >> lineCount;
    // Only an executed bill should have prices in effect, one per department line. A note giving 5
    // lines expects 5 prices and 5 matching rows if the bill is executed, and 0 and 0 if it is
    // not.
    const long priceCount = b.executed ? lineCount : 0;
    // Indexing with [] gives 0 for a bill absent from a count, so a bill with no rows in a table
    // compares as 0.
    if (goods[no] != goodsCount || barcodes[no] != goodsCount || lines[no] != lineCount ||
        prices[no] != priceCount || matching[no] != priceCount)
      problems.push_back("单据 " + no + " 不完整：备注 '" + b.note + "'，商品 " +
                         std::to_string(goods[no]) + "，条码 " + std::to_string(barcodes[no]) +
                         "，部门行 " + std::to_string(lines[no]) + "，执行价格 " +
                         std::to_string(prices[no]) + "/" + std::to_string(matching[no]));
  }
  return out;
}

// What the clients were told against what is stored.
void AgainstLedger(const std::map<std::string, StoredBill>& stored, const Ledger& ledger,
                   std::vector<std::string>& problems) {
  for (const std::string& no : ledger.twice) problems.push_back("单据号 " + no + " 给出了两次");
  for (const auto& [no, slot] : ledger.stored) {
    // sure is false when a replace, execute or delete of the bill lost its answer; for such a bill
    // only the directions the ledger proves are checked.
    const bool sure = !ledger.uncertain.contains(no);
    const auto it = stored.find(no);
    if (ledger.deleted.contains(no)) {
      if (it != stored.end()) problems.push_back("单据 " + no + " 已删除却还在");
      continue;
    }
    if (it == stored.end()) {
      if (sure) problems.push_back("单据 " + no + " 保存成功却不见了");
      continue;
    }
    const StoredBill& b = it->second;
    const bool replaced = b.note.find("replaced") != std::string::npos;
    // Both directions are checked: a replace the client was told of must show in the note, and a
    // replaced note on a sure bill must have been told. Execution is checked the same way.
    if (ledger.replaced.contains(no) && !replaced)
      problems.push_back("单据 " + no + " 的修改丢失了");
    if (sure && replaced && !ledger.replaced.contains(no))
      problems.push_back("单据 " + no + " 被改过，却没有修改成功");
    if (ledger.executed.contains(no) && !b.executed)
      problems.push_back("单据 " + no + " 执行成功却未执行");
    if (sure && b.executed && !ledger.executed.contains(no))
      problems.push_back("单据 " + no + " 没有执行成功却已执行");
  }
  // A store whose answer was lost may have left one bill nobody was told of; no more.
  long unknown = 0;
  // Counts numbers in the database that no client was given. Each lost store can explain at most
  // one, so 2 lost stores allow 2 such bills.
  for (const auto& [no, b] : stored) unknown += ledger.stored.contains(no) ? 0 : 1;
  if (unknown > ledger.uncertainStores)
    problems.push_back(std::to_string(unknown) + " 张单据没有人保存过（应答丢失的保存只有 " +
                       std::to_string(ledger.uncertainStores) + " 次）");
}

}  // namespace

std::vector<std::string> CheckDatabase(ICoorDisp& coor, const Ledger& ledger) {
  std::vector<std::string> problems;
  const std::string ym = test::churn::kYm, t = "tb" + ym + "_spdj_";
  try {
    for (const char* table : {"sp", "tm", "lsdzb"}) {
      const std::string orphans =
          Scalar(coor, "select count(*) from " + t + table +
                           " where f_djh not in (select f_djh from " + t + "zb)");
      if (orphans != "0") problems.push_back(orphans + " 行 " + t + table + " 没有单据头");
    }
    const PacketPtr numbers =
        Query(coor, "select count(*), count(distinct f_djh) from " + t + "zb");
    if (numbers->AsText(0, 0) != numbers->AsText(0, 1))
      problems.push_back("单据号有重复：" + numbers->AsText(0, 0) + " 张单据，" +
                         numbers->AsText(0, 1) + " 个单据号");
    const std::string stray =
        Scalar(coor, "select count(*) from tbxsxljg where f_djny='" + ym +
                         "' and f_djh not in (select f_djh from " + t + "zb where f_zxbz=1)");
    if (stray != "0") problems.push_back(stray + " 条执行价格不属于任何已执行的单据");
    AgainstLedger(WholeBills(coor, problems), ledger, problems);
  } catch (const std::exception& e) {
    problems.push_back(std::string("检查时出错：") + e.what());
  }
  return problems;
}

}  // namespace zid::load
