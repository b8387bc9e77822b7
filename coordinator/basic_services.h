#pragma once
// The plain operations: server year-month, dates, employee names and parameters.

#include <cstdint>
#include <string>

#include "coordinator/server.h"
#include "platform/data_packet.h"

namespace zid::coord {

// The accounting year-month: parameter "dqny".
std::string CurYearMonth(Server& server);
// Code 1: the employee `in` names, as a packet with f_zybm, f_zymc, f_bmbm and f_bmmc.
PacketPtr BaseInfo(Server& server, std::int32_t code, const Variant& in);
// One row per parameter: f_Csmc, f_csz.
PacketPtr SysParams(Server& server);

}  // namespace zid::coord
