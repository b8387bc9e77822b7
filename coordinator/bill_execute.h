#pragma once
// Executing a bill (CallProc2 ExecuteBill): its lines become prices in effect, in one
// transaction, after the server has checked the bill, the operator's range and the blocking
// policies.

#include <string>

#include "coordinator/server.h"
#include "protocol/requests.h"

namespace zid::coord {

void ExecuteBill(Server& server, const ExecuteBillRequest& request);

// The blocking execution policies that find rows for the bill, by name; empty when the bill
// may go through. A policy whose statement fails, or whose macros cannot be expanded
// (SubstituteMacros), counts as finding rows.
std::vector<std::string> BlockingPolicyFindings(Server& server, const std::string& billType,
                                                const std::string& ym, const std::string& billNo,
                                                const std::string& op);

// Two time-of-day windows "HHMM"-"HHMM" share a minute; a window whose end lies before its
// start runs past midnight.
bool TimeWindowsOverlap(std::string_view start1, std::string_view end1, std::string_view start2,
                        std::string_view end2);

}  // namespace zid::coord
