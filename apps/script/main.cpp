// zid-script: runs scenario files against the module library, headless.

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "script/runner.h"

namespace {

// Printed to stdout for --help. It goes to stderr after the error for an unknown option, and alone
// when no file is given.
constexpr std::string_view kUsage =
    "usage: zid-script [--library PATH] [--keep] [--timeout SECONDS] [--server]\n"
    "                  [--postgres URL] FILE...\n"
    "  Runs each scenario file against the module library with a fresh demo database.\n"
    "  --library PATH  the module library to load (default: $ZID_MODULE_LIBRARY, else the\n"
    "                  one built with this program)\n"
    "  --keep          keep each scenario's scratch folder (database, settings file)\n"
    "  --timeout N     stop a scenario that runs longer than N seconds (default 120); it\n"
    "                  fails, and the run goes on\n"
    "  --server        serve each scenario's database over the network (a server on a free\n"
    "                  loopback port); the window talks to it as a remote client logged in\n"
    "                  as its operator with the demo's password\n"
    "  --postgres URL  each scenario's database is a PostgreSQL database of its own on the\n"
    "                  server the URL names (its role creates and drops them; seeded demo\n"
    "                  databases stay there as templates named zid_tpl_...)\n"
    "  Each scenario runs in a process of its own: one that crashes or is stopped fails\n"
    "  alone and keeps its scratch folder.\n"
    "  Prints each failed check as file:line: expected ..., actual ..., then\n"
    "  \"N passed, N failed\"; exits with 1 when anything failed.\n";

}  // namespace

int main(int argc, char** argv) {
  zid::script::RunnerOptions options;
  std::vector<std::string> files;
  bool served = false;
  std::string postgres;
  // Options and files may come in any order. An option that needs a value but comes last, such as
  // a lone trailing "--library", falls through to the "-" check and is reported as unknown.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--library" && i + 1 < argc) {
      options.libraryPath = argv[++i];
    } else if (arg == "--timeout" && i + 1 < argc) {
      // atoi gives 0 for text that is not a number, so "--timeout abc" is refused like "--timeout
      // 0", while "10s" reads as 10.
      options.timeoutSeconds = std::atoi(argv[++i]);
      if (options.timeoutSeconds <= 0) {
        std::cerr << "zid-script: --timeout needs a number of seconds\n";
        return 2;
      }
    } else if (arg == "--server") {
      served = true;
    } else if (arg == "--postgres" && i + 1 < argc) {
      postgres = argv[++i];
    } else if (arg == "--keep") {
      options.keepScratch = true;
    } else if (arg.starts_with("-")) {
      std::cerr << "zid-script: unknown option " << arg << "\n" << kUsage;
      return 2;
    } else {
      files.emplace_back(arg);
    }
  }
  if (files.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  // The PostgreSQL URL goes to either factory and stays empty without --postgres. --server picks
  // the factory that serves each scenario's database over the network.
  options.databaseFactory = served ? zid::script::ServedDatabaseFactory(postgres)
                                   : zid::script::EmbeddedDatabaseFactory(postgres);
  // Its result is the exit code. Option errors above give 2, so they can be told apart from failed
  // checks.
  return zid::script::RunScenarioFiles(files, options, std::cout);
}
