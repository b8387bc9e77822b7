#pragma once
// Typed calls on the coordinator. Each wraps one ICoorDisp operation: arguments go in
// by value, "var" arguments come back through references, and the boolean result says
// whether the server succeeded. On false the var argument holds the server's message
// texts, to be shown with ShowCoorError.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/coor_disp.h"
#include "platform/variant.h"
#include "protocol/requests.h"
#include "protocol/services.h"

namespace zid {

bool QueryData(ICoorDisp& coor, std::string_view sql, Variant& data);
bool OpenRecordset(ICoorDisp& coor, std::string_view sql, Variant& data);
bool GetCurYearMonth(ICoorDisp& coor, Variant& data);
bool GetCurDate(ICoorDisp& coor, Variant& data);
bool GetCurDateTime(ICoorDisp& coor, Variant& data);
bool GetBaseInfo(ICoorDisp& coor, std::int32_t code, Variant& data);
std::string GetDBType(ICoorDisp& coor);
bool GetSysParams(ICoorDisp& coor, Variant& data);
bool CallProc(ICoorDisp& coor, CallProcCode code, Variant& data);
bool CallProc2(ICoorDisp& coor, CallProc2Code code, Variant& data1, Variant& data2);

}  // namespace zid
