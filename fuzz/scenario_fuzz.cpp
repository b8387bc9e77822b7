// The scenario reader of zid-script: any text either reads as a scenario or raises
// ScenarioError naming the line.

#include "fuzz_support.h"
#include "script/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)zid::script::ParseScenario(zid::fuzz::Text(data, size), "fuzz.scn");
  } catch (const zid::script::ScenarioError&) {
  }
  return 0;
}
