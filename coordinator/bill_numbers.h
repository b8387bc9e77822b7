#pragma once
// Bill numbers: ten-digit texts, one sequence per year-month. Bills of store installations
// or store operators (unit type "02" or "11") count from 9000000001, the others from
// 0000000001, so text order is number order and the store filter "f_djh>=9000000001" works.

#include <string>
#include <string_view>

#include "protocol/requests.h"

namespace zid::coord {

class Database;
struct Server;

// Whether bills made by `maker` take store numbers.
bool UsesStoreNumbers(Database& db, const std::string& maker);
// The next number of the month's sequence; numbers are never given twice, not even after a
// delete. Runs inside the caller's transaction.
std::string NextBillNumber(Database& db, std::string_view ym, bool store);

// CallProc LastBill, FirstBill, PriorBill, NextBill: the last, first, previous or next bill
// number of the month matching the window's condition.
std::string NavigateBills(Server& server, CallProcCode code, const NavigationRequest& request);

}  // namespace zid::coord
