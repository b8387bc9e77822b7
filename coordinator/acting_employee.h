#pragma once
// The rights of the employee a network session acts for. Storing, replacing or deleting a
// bill checks the maker's rights in any case; a session's employee must hold them as well:
// his department range covers the bill's lines (those sent, and those stored of a bill he
// replaces or deletes) and his goods rights cover its goods. The maker field stays data: a
// clerk may save another clerk's bill within his own rights.

#include <string>

#include "coordinator/server.h"
#include "platform/data_packet.h"

namespace zid::coord {

// Does nothing for a call in process (no acting employee). `storedBillNo` empty: a new bill.
void CheckActingEmployee(Server& server, const std::string& ym, const std::string& storedBillNo,
                         const DataPacket* goods, const DataPacket* lines, const char* action);

}  // namespace zid::coord
