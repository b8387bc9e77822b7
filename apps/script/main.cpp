// zid-script: runs scenario files against the module library, headless.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "script/runner.h"

namespace {

constexpr std::string_view kUsage =
    "usage: zid-script [--library PATH] [--keep] FILE...\n"
    "  Runs each scenario file against the module library with a fresh demo database.\n"
    "  --library PATH  the module library to load (default: $ZID_MODULE_LIBRARY, else the\n"
    "                  one built with this program)\n"
    "  --keep          keep each scenario's scratch folder (database, settings file)\n"
    "  Prints each failed check as file:line: expected ..., actual ..., then\n"
    "  \"N passed, N failed\"; exits with 1 when anything failed.\n";

}  // namespace

int main(int argc, char** argv) {
  zid::script::RunnerOptions options;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--library" && i + 1 < argc) {
      options.libraryPath = argv[++i];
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
  return zid::script::RunScenarioFiles(files, options, std::cout);
}
