#pragma once
// After the load: the database as the server shows it, against the clients' ledger. Every
// bill whole or absent, no detail without its header, no number twice, every executed bill's
// lines exactly its prices in effect, and what the clients were told was done, done.

#include <string>
#include <vector>

#include "load_run.h"
#include "platform/coor_disp.h"

namespace zid::load {

// The problems found, one text each; none when the database came through.
std::vector<std::string> CheckDatabase(ICoorDisp& coor, const Ledger& ledger);

}  // namespace zid::load
