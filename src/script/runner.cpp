/*
 * Loads the module library, keeps it and a ScriptHost built on it for the life of the program,
 * then reads and runs each scenario file in turn. Read errors and run errors both go to one
 * Report. The exit status is taken from that report's failure count.
 */
#include "script/runner.h"

#include <memory>

#include "script/isolated_run.h"
#include "script/module_library.h"
#include "script/report.h"
#include "script/scenario_run.h"

namespace zid::script {

int RunScenarioFiles(const std::vector<std::string>& files, const RunnerOptions& options,
                     std::ostream& out) {
  std::unique_ptr<ModuleLibrary> library;
  try {
    library = std::make_unique<ModuleLibrary>(ModuleLibraryPath(options.libraryPath));
  } catch (const std::exception& e) {
    out << "zid-script: " << e.what() << '\n';
    // The library could not be loaded, so no file is read and the exit status is 2.
    return 2;
  }
  // Windows, panels and data cross between the program and the library; the host and
  // the library stay until the program ends.
  static std::vector<std::unique_ptr<ModuleLibrary>> libraries;
  static std::vector<std::unique_ptr<ScriptHost>> hosts;
  // The host gets the raw pointer before the library moves into the static list; moving the
  // unique_ptr leaves the object where it is, so the pointer stays valid.
  hosts.push_back(std::make_unique<ScriptHost>(library.get()));
  libraries.push_back(std::move(library));
  ScriptHost& host = *hosts.back();

  Report report(out);
  const RunSettings settings{options.databaseFactory, options.keepScratch};
  for (const std::string& file : files) {
    Scenario scenario;
    try {
      scenario = ReadScenarioFile(file);
    } catch (const ScenarioError& e) {
      report.Error(e.what());
      // An unreadable file is reported and skipped; the remaining files still run.
      continue;
    }
    try {
      RunIsolated(scenario, host, settings, options.timeoutSeconds, report);
    } catch (const std::exception& e) {
      report.Error(file + ": " + e.what());
    }
  }
  out << report.Summary() << '\n';
  return report.Failed() > 0 ? 1 : 0;
}

}  // namespace zid::script
