#include "coordinator/demo_seeder.h"

namespace zid::coord {

void SeedDemoBills(Server&, const DemoOptions&) {}

}  // namespace zid::coord
