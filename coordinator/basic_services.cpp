/*
 * Serves the simple server calls from tbSysMsg and tbzyda, and turns a missing or malformed value
 * into a Refusal.
 */
#include "coordinator/basic_services.h"

#include "coordinator/query_service.h"
#include "platform/dates.h"

namespace zid::coord {

std::string SysParam(Database& db, std::string_view name) {
  Statement s = db.Prepare("select f_csz from tbSysMsg where f_Csmc=?");
  s.Bind(1, name);
  // A missing parameter reads as empty text, which CurYearMonth's year-month test then refuses.
  return s.Step() ? s.Text(0) : std::string();
}

std::string CurYearMonth(Server& server) {
  const std::string ym = SysParam(*server.db, "dqny");
  if (!IsYearMonthText(ym)) throw Refusal("系统参数 dqny（当前会计年月）不存在或不是年月");
  return ym;
}

PacketPtr BaseInfo(Server& server, std::int32_t code, const Variant& in) {
  if (code != 1) throw Refusal("不支持的基础信息代码 " + std::to_string(code));
  const std::string employee = in.AsText();
  Statement s = server.db->Prepare(
      "select z.f_zybm, z.f_zymc, z.f_bmbm, coalesce(b.f_bmmc,'') f_bmmc from tbzyda z "
      "left join tbbmda b on b.f_bmbm=z.f_bmbm where z.f_zybm=?");
  s.Bind(1, employee);
  PacketPtr packet = ReadAllRows(s);
  if (packet->RowCount() == 0) throw Refusal("职员 " + employee + " 不存在");
  return packet;
}

PacketPtr SysParams(Server& server) {
  Statement s = server.db->Prepare("select f_Csmc, f_csz from tbSysMsg order by f_Csmc");
  return ReadAllRows(s);
}

}  // namespace zid::coord
