#pragma once
// Executing a bill (CallProc2 13): its lines become prices in effect, in one transaction,
// after the server has checked the bill, the operator's range and the blocking policies.

#include <string>

#include "coordinator/server.h"

namespace zid::coord {

struct ExecuteRequest {
  std::string billType, ym, date, op, opName, billNo;
};

void ExecuteBill(Server& server, const ExecuteRequest& request);

// The blocking execution policies that find rows for the bill, by name; empty when the bill
// may go through. A policy whose statement fails counts as finding rows.
std::vector<std::string> BlockingPolicyFindings(Server& server, const std::string& billType,
                                                const std::string& ym, const std::string& billNo,
                                                const std::string& op);

// Policy statements name the bill and the day through macros: [currq] the date, [userid]
// the operator, [preny]/[curny] the year-months before and of the date, [djny] the bill's
// year-month (bare: it is part of table names; raises Error unless `ym` is a year-month) and
// [djh] the bill number.
std::string ExpandPolicyMacros(std::string_view sql, const std::string& date, const std::string& op,
                               const std::string& billNo, const std::string& ym);

// Two time-of-day windows "HHMM"-"HHMM" share a minute; a window whose end lies before its
// start runs past midnight.
bool TimeWindowsOverlap(std::string_view start1, std::string_view end1, std::string_view start2,
                        std::string_view end2);

}  // namespace zid::coord
