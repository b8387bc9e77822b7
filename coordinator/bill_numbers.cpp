#include "coordinator/bill_numbers.h"

#include <cstdio>

#include "coordinator/basic_services.h"
#include "coordinator/packet_io.h"
#include "coordinator/query_service.h"
#include "coordinator/schema.h"
#include "coordinator/server.h"
#include "protocol/sql_text.h"

namespace zid::coord {
namespace {

constexpr std::int64_t kStoreBase = 9000000000;
constexpr std::int64_t kLastNumber = 9999999999;

std::string TenDigits(std::int64_t n) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%010lld", static_cast<long long>(n));
  return buf;
}

}  // namespace

bool UsesStoreNumbers(Database& db, const std::string& maker) {
  auto store = [](const std::string& unit) { return unit == "02" || unit == "11"; };
  if (store(SysParam(db, "dwlx"))) return true;
  Statement s = db.Prepare("select f_dwlx from tbzyda where f_zybm=?");
  s.Bind(1, maker);
  return s.Step() && store(s.Text(0));
}

std::string NextBillNumber(Database& db, std::string_view ym, bool store) {
  const int series = store ? 9 : 0;
  // Taking a number writes the month's sequence row, which stays locked until the bill is
  // stored: no other store takes the same number, however many run at once.
  Statement bump =
      db.Prepare("update tbZidBillSeq set f_zdh=f_zdh+1 where f_ny=? and f_qz=? returning f_zdh");
  bump.Bind(1, ym).Bind(2, series);
  std::int64_t next = bump.Step() ? bump.Int(0) : 0;
  bump.Reset();
  if (next == 0) {
    // A month whose bills came from elsewhere: continue after its highest number.
    std::int64_t last = store ? kStoreBase : 0;
    Statement high = db.Prepare("select max(f_djh) from " + MonthTableName(ym, MonthTable::Header) +
                                " where f_djh " + (store ? ">=" : "<") + " '9000000000'");
    if (high.Step() && !high.IsNull(0)) last = std::max(last, high.Int(0));
    Statement first = db.Prepare(
        "insert into tbZidBillSeq(f_ny, f_qz, f_zdh) values(?, ?, ?) on conflict(f_ny, f_qz) do "
        "update set f_zdh=tbZidBillSeq.f_zdh+1 returning f_zdh");
    first.Bind(1, ym).Bind(2, series).Bind(3, last + 1);
    next = first.Step() ? first.Int(0) : last + 1;
    first.Reset();
  }
  if (next > (store ? kLastNumber : kStoreBase))
    throw Refusal(std::string(ym) + " 月的单据号已用完");
  return TenDigits(next);
}

std::string NavigateBills(Server& server, CallProcCode code, const NavigationRequest& request) {
  const std::string& ym = request.ym;
  CheckYearMonth(ym);
  const bool stepping = NavigationRequest::Steps(code);
  const std::string& no = request.billNo;
  const std::string& cond = request.condition;
  const std::string none = stepping ? no : "0";
  if (!MonthExists(*server.db, ym)) return none;

  const bool highest = code == CallProcCode::LastBill || code == CallProcCode::PriorBill;
  std::string sql = std::string("select ") + (highest ? "max" : "min") + "(f_djh) from " +
                    MonthTableName(ym, MonthTable::Header) + " where ";
  if (stepping)
    sql += "f_djh" + std::string(code == CallProcCode::PriorBill ? "<" : ">") + SqlQuoted(no) +
           " and ";
  // The line break ends a "--" comment the condition may end with.
  sql += cond.find_first_not_of(' ') == std::string::npos ? "1=1" : "(" + cond + "\n)";
  // The condition comes from the window: it runs through the same read-only path.
  const PacketPtr p = RunReadOnlyQuery(*server.db, sql);
  if (p->RowCount() == 0 || p->IsNull(0, 0)) return none;
  return p->AsText(0, 0);
}

}  // namespace zid::coord
