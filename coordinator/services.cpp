/*
 * Dispatches the numbered CallProc and CallProc2 services: each case parses the request text of
 * its data argument, calls the bill or goods code and writes the answer back into data, data1 or
 * data2. The goods services here check their input, collect goods codes and department requests
 * and hand both to BuildGoodsArray. A code that no case takes leaves the switch and raises
 * Refusal.
 */
#include "coordinator/services.h"

#include <set>

#include "coordinator/bill_execute.h"
#include "coordinator/bill_numbers.h"
#include "coordinator/bill_store.h"
#include "coordinator/dept_rights.h"
#include "coordinator/goods_reply.h"
#include "coordinator/packet_io.h"
#include "protocol/bill_array.h"
#include "protocol/requests.h"

namespace zid::coord {
namespace {

// The departments of a request packet (f_bmlx, f_bmbm, f_flbm), in order.
std::vector<DeptRequest> DeptRequests(const DataPacket& p, const DeptRange* range) {
  // f_bmlx and f_flbm may be absent (a negative index), and the loop then uses defaults; f_bmbm is
  // looked up with FieldIndex.
  const int kind = p.FindField("f_bmlx"), code = p.FieldIndex("f_bmbm"),
            category = p.FindField("f_flbm");
  std::vector<DeptRequest> out;
  for (size_t r = 0; r < p.RowCount(); ++r) {
    DeptRequest d;
    // A missing column or a null value gives kind 1, so a packet without f_bmlx asks for kind 1 on
    // every row.
    d.kind = kind < 0 || p.IsNull(r, kind) ? 1 : static_cast<int>(p.Value(r, kind).AsInt());
    d.code = p.AsText(r, code);
    d.category = category < 0 ? std::string() : p.AsText(r, category);
    // An import names only the departments; the server files them under their category.
    if ((d.category.empty() || d.category == "0") && range)
      d.category = d.kind == 0 ? d.code : range->CategoryOf(d.code);
    out.push_back(std::move(d));
  }
  return out;
}

// CallProc2 GoodsForDepartments: Data1 the packet of one goods times the chosen departments.
Variant GoodsForDepartments(Server& server, const Variant& request) {
  if (!request.IsPacket()) throw Refusal("请求应当是商品部门数据包");
  const DataPacket& p = *request.Packet();
  // The goods code comes from the first row only; every row counts as a department, and no range
  // is passed, so categories stay as sent.
  if (p.RowCount() == 0) throw Refusal("请求中没有部门");
  const std::string goods = p.AsText(0, p.FieldIndex("f_spbm"));
  return BuildGoodsArray(server, {goods}, DeptRequests(p, nullptr));
}

void CheckGoodsExist(Database& db, const std::vector<std::string>& goods) {
  // One prepared statement serves every code; Reset before the next Bind lets it run again.
  Statement s = db.Prepare("select 1 from tbspda where f_spbm=?");
  for (const std::string& code : goods) {
    s.Bind(1, code);
    const bool found = s.Step();
    s.Reset();
    // The first unknown code refuses the whole request.
    if (!found) throw Refusal("商品 " + code + " 不存在");
  }
}

// CallProc2 GoodsForRange: the goods in every department of the operator's range.
Variant GoodsForRange(Server& server, const RangeGoodsRequest& request) {
  const std::string& goods = request.goods;
  const DeptRange range(*server.db, request.op);
  CheckGoodsExist(*server.db, {goods});
  std::vector<DeptRequest> depts;
  // Each leaf department of the operator's range becomes a kind-1 request under its category.
  for (const auto& [category, dept] : range.LeafDepartments()) depts.push_back({1, dept, category});
  return BuildGoodsArray(server, {goods}, depts);
}

// CallProc2 ImportGoods: Data2 the import lines in the goods slot, the departments in the
// department-line slot. Every key must name exactly one goods.
Variant ImportGoods(Server& server, const ImportRequest& request, const Variant& data) {
  const std::string& key = request.key;
  if (key != "sphh" && key != "spbm") throw Refusal("导入关键字 '" + key + "' 不合法");
  const DeptRange range(*server.db, request.op);
  const PacketPtr lines = bill::SlotPacket(data, bill::kGoodsSlot),
                  depts = bill::SlotPacket(data, bill::kDeptLineSlot);
  // Departments are required even before any import line is looked at.
  if (!depts || depts->RowCount() == 0) throw Refusal("请先选择部门!");

  const bool byNumber = key == "sphh";
  Statement find = server.db->Prepare(byNumber ? "select f_spbm from tbspda where f_sphh=?"
                                               : "select f_spbm from tbspda where f_spbm=?");
  std::vector<std::string> goods, missing, ambiguous;
  std::set<std::string> seen;
  // With no lines packet or no key column the index is -1, the loop runs zero times and an empty
  // goods list goes on without a refusal.
  const int keyField = lines ? lines->FindField(byNumber ? "f_sphh" : "f_spbm") : -1;
  for (size_t r = 0; lines && keyField >= 0 && r < lines->RowCount(); ++r) {
    const std::string k = lines->AsText(r, keyField);
    find.Bind(1, k);
    std::vector<std::string> found;
    while (find.Step()) found.push_back(find.Text(0));
    find.Reset();
    if (found.empty())
      missing.push_back(k);
    else if (found.size() > 1)
      ambiguous.push_back(k);
    else if (seen.insert(found[0]).second)
      goods.push_back(found[0]);
  }
  const std::string keyName = byNumber ? "商品货号" : "商品编码";
  std::vector<std::string> refusals;
  // Missing and ambiguous keys are gathered first so the window gets both lists at once, one line
  // each.
  if (!missing.empty())
    refusals.push_back(keyName + " " + JoinTexts(missing) + " 不存在，不能导入！");
  if (!ambiguous.empty())
    refusals.push_back(keyName + " " + JoinTexts(ambiguous) + " 对应多个商品，不能导入！");
  if (!refusals.empty()) throw Refusal(refusals);
  // The range is passed here so that imported departments without a category are filed under
  // theirs.
  return BuildGoodsArray(server, goods, DeptRequests(*depts, &range));
}

}  // namespace

void CallProcService(Server& server, std::int32_t code, Variant& data) {
  // The switch has no default; each case returns, so only an unhandled code reaches the throw
  // below.
  switch (const auto c = static_cast<CallProcCode>(code)) {
    case CallProcCode::LastBill:
    case CallProcCode::FirstBill:
    case CallProcCode::PriorBill:
    case CallProcCode::NextBill:
      // The four navigation codes share one handler, which is told which one was asked for.
      data = NavigateBills(server, c, NavigationRequest::Parse(c, RequestText(data)));
      return;
    case CallProcCode::PricingDepartments: {
      const DeptRange range(*server.db, DepartmentsRequest::Parse(RequestText(data)).op);
      data = range.TreeRows(*server.db);
      return;
    }
  }
  throw Refusal("不支持的服务代码 " + std::to_string(code));
}

void CallProc2Service(Server& server, std::int32_t code, Variant& data1, Variant& data2) {
  switch (const auto c = static_cast<CallProc2Code>(code)) {
    case CallProc2Code::StoreNewBill:
    case CallProc2Code::ReplaceBill: {
      const auto r = StoreBillRequest::Parse(c, RequestText(data1));
      // Storing and replacing share StoreBill; the answer replaces the request text in data1.
      data1 = StoreBill(server, r.ym, r.billNo, r.billType, data2);
      return;
    }
    case CallProc2Code::DeleteBill: {
      const auto r = DeleteBillRequest::Parse(RequestText(data1));
      // Deleting answers nothing; data1 and data2 keep what was sent.
      DeleteBill(server, r.ym, r.billNo);
      return;
    }
    case CallProc2Code::GoodsForDepartments: data2 = GoodsForDepartments(server, data1); return;
    case CallProc2Code::LoadBill: {
      const auto r = LoadBillRequest::Parse(RequestText(data1));
      bool inRange = true;
      data2 = LoadBill(server, r.ym, r.billNo, r.billType, r.op, inRange);
      // data2 carries the bill and data1 whether the operator's range covers it, "1" or "0".
      data1 = inRange ? "1" : "0";
      return;
    }
    case CallProc2Code::GoodsForRange:
      data2 = GoodsForRange(server, RangeGoodsRequest::Parse(RequestText(data1)));
      return;
    case CallProc2Code::ExecuteBill:
      // Executing answers nothing; both data arguments are left as sent.
      ExecuteBill(server, ExecuteBillRequest::Parse(RequestText(data1)));
      return;
    case CallProc2Code::ImportGoods:
      data2 = ImportGoods(server, ImportRequest::Parse(RequestText(data1)), data2);
      return;
  }
  throw Refusal("不支持的服务代码 " + std::to_string(code));
}

}  // namespace zid::coord
