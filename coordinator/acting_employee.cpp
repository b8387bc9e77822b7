/*
 * Checks the session employee's department range against the sent lines and, for a stored bill,
 * against its stored lines, then checks his goods rights. An empty actingEmployee skips every
 * check; one DeptRange serves both line checks.
 */
#include "coordinator/acting_employee.h"

#include "coordinator/bill_rules.h"
#include "coordinator/bill_store.h"
#include "coordinator/dept_rights.h"

namespace zid::coord {

void CheckActingEmployee(Server& server, const std::string& ym, const std::string& storedBillNo,
                         const DataPacket* goods, const DataPacket* lines, const char* action) {
  const std::string& employee = server.actingEmployee;
  if (employee.empty()) return;
  Database& db = *server.db;
  const DeptRange range(db, employee);
  CheckLinesInRange(lines, range, action);
  if (!storedBillNo.empty()) CheckStoredLines(db, ym, storedBillNo, range, action);
  CheckGoodsRights(db, employee, goods, lines, action);
}

}  // namespace zid::coord
