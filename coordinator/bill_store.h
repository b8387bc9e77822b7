#pragma once
// Whole bills: store a new one, replace, load, delete. Each runs in one transaction and
// checks on the server what the window may not have: the bill exists and is not executed,
// and every department of its lines lies in the range of the employee responsible.

#include <string>
#include <vector>

#include "coordinator/schema.h"
#include "coordinator/server.h"
#include "platform/data_packet.h"
#include "platform/variant.h"

namespace zid::coord {

// CallProc2 1 (billNo empty) and 2. Returns the bill's number.
std::string StoreBill(Server& server, const std::string& ym, const std::string& billNo,
                      const std::string& billType, const Variant& billArray);
// CallProc2 11: the bill array; `inRange` tells whether every line's department lies in
// the operator's range.
Variant LoadBill(Server& server, const std::string& ym, const std::string& billNo,
                 const std::string& billType, const std::string& op, bool& inRange);
// CallProc2 3.
void DeleteBill(Server& server, const std::string& ym, const std::string& billNo);

// The header packet of a loaded bill; a stored bill's header takes the first eight.
std::vector<FieldDef> BillHeaderFields();

// The stored header of a bill, or a Refusal "单据 X 不存在". `toChange`: inside a write
// transaction that will change the bill, which keeps it from others until it ends.
struct BillHeader {
  std::string number, maker;
  int type = 0;
  bool executed = false;
};
BillHeader ReadBillHeader(Database& db, const std::string& ym, const std::string& billNo,
                          bool toChange);

// The rows of one table of a stored bill in line order, in the layout a loaded bill has.
PacketPtr LoadBillRows(Database& db, const std::string& ym, MonthTable table,
                       const std::string& billNo);

class DeptRange;
// Refuses when a line of `lines` (the bill's department lines, may be null) lies outside
// `range`; `action` names what is refused.
void CheckLinesInRange(const DataPacket* lines, const DeptRange& range, const char* action);
// Refuses when a line of the stored bill lies outside `range`.
void CheckStoredLines(Database& db, const std::string& ym, const std::string& billNo,
                      const DeptRange& range, const char* action);

}  // namespace zid::coord
