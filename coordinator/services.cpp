#include "coordinator/services.h"

#include <set>

#include "coordinator/bill_execute.h"
#include "coordinator/bill_numbers.h"
#include "coordinator/bill_store.h"
#include "coordinator/dept_rights.h"
#include "coordinator/goods_reply.h"
#include "coordinator/packet_io.h"

namespace zid::coord {
namespace {

// The departments of a request packet (f_bmlx, f_bmbm, f_flbm), in order.
std::vector<DeptRequest> DeptRequests(const DataPacket& p, const DeptRange* range) {
  const int kind = p.FindField("f_bmlx"), code = p.FieldIndex("f_bmbm"),
            category = p.FindField("f_flbm");
  std::vector<DeptRequest> out;
  for (size_t r = 0; r < p.RowCount(); ++r) {
    DeptRequest d;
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

// CallProc2 5: Data1 the packet of one goods times the chosen departments.
Variant GoodsForDepartments(Server& server, const Variant& request) {
  if (!request.IsPacket()) throw Refusal("请求应当是商品部门数据包");
  const DataPacket& p = *request.Packet();
  if (p.RowCount() == 0) throw Refusal("请求中没有部门");
  const std::string goods = p.AsText(0, p.FieldIndex("f_spbm"));
  return BuildGoodsArray(server, {goods}, DeptRequests(p, nullptr));
}

void CheckGoodsExist(SqliteDb& db, const std::vector<std::string>& goods) {
  Statement s = db.Prepare("select 1 from tbspda where f_spbm=?");
  for (const std::string& code : goods) {
    s.Bind(1, code);
    const bool found = s.Step();
    s.Reset();
    if (!found) throw Refusal("商品 " + code + " 不存在");
  }
}

// CallProc2 12: "goods code, type, operator": the goods in every department of the range.
Variant GoodsForRange(Server& server, const std::string& request) {
  const auto fields = SplitRequest(Variant(request));
  const std::string& goods = RequestField(fields, 0, "商品编码");
  const DeptRange range(*server.db, RequestField(fields, 2, "职员编码"));
  CheckGoodsExist(*server.db, {goods});
  std::vector<DeptRequest> depts;
  for (const auto& [category, dept] : range.LeafDepartments()) depts.push_back({1, dept, category});
  return BuildGoodsArray(server, {goods}, depts);
}

// CallProc2 16: "type, key field, operator"; Data2 slot 1 the import lines, slot 6 the
// departments. Every key must name exactly one goods.
Variant ImportGoods(Server& server, const std::string& request, const Variant& data) {
  const auto fields = SplitRequest(Variant(request));
  const std::string& key = RequestField(fields, 1, "导入关键字");
  if (key != "sphh" && key != "spbm") throw Refusal("导入关键字 '" + key + "' 不合法");
  const DeptRange range(*server.db, RequestField(fields, 2, "职员编码"));
  const PacketPtr lines = SlotPacket(data, 1), depts = SlotPacket(data, 6);
  if (!depts || depts->RowCount() == 0) throw Refusal("请先选择部门!");

  const bool byNumber = key == "sphh";
  Statement find = server.db->Prepare(byNumber ? "select f_spbm from tbspda where f_sphh=?"
                                               : "select f_spbm from tbspda where f_spbm=?");
  std::vector<std::string> goods, missing, ambiguous;
  std::set<std::string> seen;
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
  if (!missing.empty())
    refusals.push_back(keyName + " " + JoinTexts(missing) + " 不存在，不能导入！");
  if (!ambiguous.empty())
    refusals.push_back(keyName + " " + JoinTexts(ambiguous) + " 对应多个商品，不能导入！");
  if (!refusals.empty()) throw Refusal(refusals);
  return BuildGoodsArray(server, goods, DeptRequests(*depts, &range));
}

}  // namespace

void CallProcService(Server& server, std::int32_t code, Variant& data) {
  switch (code) {
    case 2:
    case 3:
    case 4:
    case 5: data = NavigateBills(server, code, data.AsText()); return;
    case 7: {
      const auto fields = SplitRequest(data);
      const DeptRange range(*server.db, RequestField(fields, 1, "职员编码"));
      data = range.TreeRows(*server.db);
      return;
    }
    default: throw Refusal("不支持的服务代码 " + std::to_string(code));
  }
}

void CallProc2Service(Server& server, std::int32_t code, Variant& data1, Variant& data2) {
  switch (code) {
    case 1:
    case 2: {
      const auto f = SplitRequest(data1);
      const std::string& ym = RequestField(f, 0, "单据年月");
      const std::string no = code == 2 ? RequestField(f, 1, "单据号") : std::string();
      if (code == 2 && no.empty()) throw Refusal("请求中缺少单据号");
      const std::string& type = RequestField(f, code == 2 ? 2 : 1, "单据类型");
      data1 = StoreBill(server, ym, no, type, data2);
      return;
    }
    case 3: {
      const auto f = SplitRequest(data1);
      DeleteBill(server, RequestField(f, 0, "单据年月"), RequestField(f, 1, "单据号"));
      return;
    }
    case 5: data2 = GoodsForDepartments(server, data1); return;
    case 11: {
      const auto f = SplitRequest(data1);
      bool inRange = true;
      data2 = LoadBill(server, RequestField(f, 0, "单据年月"), RequestField(f, 1, "单据号"),
                       RequestField(f, 2, "单据类型"), RequestField(f, 3, "职员编码"), inRange);
      data1 = inRange ? "1" : "0";
      return;
    }
    case 12: data2 = GoodsForRange(server, data1.AsText()); return;
    case 13: {
      const auto f = SplitRequest(data1);
      ExecuteBill(server, {RequestField(f, 0, "单据类型"), RequestField(f, 1, "单据年月"),
                           RequestField(f, 2, "日期"), RequestField(f, 3, "职员编码"),
                           RequestField(f, 4, "职员名称"), RequestField(f, 5, "单据号")});
      return;
    }
    case 16: data2 = ImportGoods(server, data1.AsText(), data2); return;
    default: throw Refusal("不支持的服务代码 " + std::to_string(code));
  }
}

}  // namespace zid::coord
