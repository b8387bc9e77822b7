#pragma once
// zid-script as a function: runs scenario files against the module library and reports.

#include <ostream>
#include <string>
#include <vector>

#include "script/scenario_database.h"

namespace zid::script {

struct RunnerOptions {
  std::string libraryPath;  // empty: ModuleLibraryPath's default
  DatabaseFactory databaseFactory = EmbeddedDatabaseFactory();
  bool keepScratch = false;
  // Each scenario runs in a process of its own and fails when it takes longer than this.
  int timeoutSeconds = 120;
};

// Runs every file, prints each failure and the closing line "N passed, N failed" to `out`.
// Returns the exit status: 0 when nothing failed, 1 when something did, 2 when the module
// library cannot be loaded.
int RunScenarioFiles(const std::vector<std::string>& files, const RunnerOptions& options,
                     std::ostream& out);

}  // namespace zid::script
