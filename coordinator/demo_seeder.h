#pragma once
// The demo database: deterministic master data of any size, rights, parameters, policies,
// monthly stock and a few bills, so that every command of the pricing window has
// something to work on.

#include <string>

#include "coordinator/embedded_coordinator.h"
#include "coordinator/server.h"

namespace zid::coord {

// Fills an empty database (schema in place) inside one transaction; `today` is "YYYYMMDD".
void SeedMasterData(Database& db, const DemoOptions& options, const std::string& today);
// The demo bills of the current and the previous month, stored and executed through the
// same services the window uses.
void SeedDemoBills(Server& server, const DemoOptions& options);

}  // namespace zid::coord
