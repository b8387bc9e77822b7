/*
 * Loads the WindowParams the pricing window needs from the coordinator, in a fixed order:
 * accounting year-month, server date, the employee name when a code is set, then the named system
 * parameters. Load stops at the first failing step, sets its message and returns false, so fields
 * filled before that step keep their new values. LoadWindowParams wraps Load so that a thrown
 * std::exception also ends as false with its text in error.
 */
#include "tenorprice/window_params.h"

#include <exception>

#include "common/coor_gateway.h"
#include "common/number_helpers.h"
#include "platform/data_packet.h"

namespace zid {
namespace {

// The value of a parameter row by name (letter case ignored); false when there is none.
bool FindParam(const DataPacket& rows, std::string_view name, std::string& value) {
  // Negative indexes mean the packet lacks the name or value column, so no row can match.
  const int n = rows.FindField("f_Csmc"), v = rows.FindField("f_csz");
  if (n < 0 || v < 0) return false;
  for (size_t r = 0; r < rows.RowCount(); ++r) {
    // The first matching row wins; later rows with the same name are ignored.
    if (EqualsIgnoreCase(rows.AsText(r, n), name)) {
      value = rows.AsText(r, v);
      return true;
    }
  }
  return false;
}

bool Load(ICoorDisp& coor, WindowParams& p, std::string& error) {
  Variant data;
  // The comma expression stores the message and then yields false, the pattern every failing step
  // here uses.
  if (!GetCurYearMonth(coor, data)) return error = "取得当前年月时出错！", false;
  p.accountingYm = data.AsText();
  // Each call gets a fresh empty Variant, so the previous reply is not passed in as an argument.
  data = Variant();
  if (!GetCurDate(coor, data)) return error = "取得当前日期时出错！", false;
  // Keeps at most the first 8 characters of the reply text.
  p.serverDate = data.AsText().substr(0, 8);
  if (!p.employeeCode.empty()) {
    // The code goes in as the argument, and the reply replaces it with a packet whose first row is
    // read below.
    data = Variant(p.employeeCode);
    if (!GetBaseInfo(coor, 1, data) || !data.IsPacket() || data.Packet()->RowCount() == 0) {
      return error = "取得制单人名称时出错！！", false;
    }
    const auto& pk = *data.Packet();
    p.employeeName = pk.AsText(0, pk.FieldIndex("f_zymc"));
  }
  data = Variant();
  if (!GetSysParams(coor, data) || !data.IsPacket()) return error = "取得系统参数时出错！", false;
  const DataPacket& rows = *data.Packet();
  if (!FindParam(rows, "dwlx", p.dwlx)) return error = "没有可利用的单位类型！", false;
  if (!FindParam(rows, "qyny", p.qyny)) return error = "没有可利用的启用年月！", false;
  if (!FindParam(rows, "dybm", p.dybm)) {
    // dybm is required only for dwlx "02", "01" or "11"; any other unit type goes on with an empty
    // dybm.
    if (p.dwlx == "02" || p.dwlx == "01" || p.dwlx == "11") {
      return error = "没有可利用的连锁编码及前台销售柜组编码！", false;
    }
    p.dybm.clear();
  }
  std::string text;
  // hykxc stays 0 when the parameter is absent; TextToInt gives 0 for an empty value.
  p.hykxc = FindParam(rows, "hykxc", text) ? TextToInt(text) : 0;
  p.mdzdysj = FindParam(rows, "mdzdysj", text) && text == "1";
  // mdzdyjj can be true only when mdzdysj is, and its own value must be exactly "1".
  p.mdzdyjj = p.mdzdysj && FindParam(rows, "mdzdyjj", text) && text == "1";
  return true;
}

}  // namespace

bool LoadWindowParams(ICoorDisp& coor, WindowParams& params, std::string& error) {
  try {
    return Load(coor, params, error);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace zid
