#pragma once
// One scenario in a process of its own: a scenario that crashes the module or never ends
// fails alone, and the run goes on with the next file. The child's failure lines and tally
// come back through a pipe; a scenario that crashed or ran out of time keeps its scratch
// folder (database, settings file) for inspection and says where it is.

#include "script/report.h"
#include "script/scenario.h"
#include "script/scenario_run.h"
#include "script/script_host.h"

namespace zid::script {

// Runs `scenario` in a child process, killed after `seconds`; adds its outcome to `report`.
void RunIsolated(const Scenario& scenario, ScriptHost& host, const RunSettings& settings,
                 int seconds, Report& report);

}  // namespace zid::script
