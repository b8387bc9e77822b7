#pragma once
// The numbered services of CallProc and CallProc2. Each runs in one transaction; a refusal
// raises Refusal and leaves the database as it was.

#include <cstdint>

#include "coordinator/server.h"
#include "platform/variant.h"

namespace zid::coord {

void CallProcService(Server& server, std::int32_t code, Variant& data);
void CallProc2Service(Server& server, std::int32_t code, Variant& data1, Variant& data2);

}  // namespace zid::coord
