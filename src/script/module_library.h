#pragma once
// The module's shared library, loaded as a host loads it: dlopen and the two entry points.

#include <string>

#include "zid/host_api.h"

namespace zid::script {

class ModuleLibrary {
 public:
  // Loads the library; raises zid::Error naming the path and the loader's reason.
  explicit ModuleLibrary(const std::string& path);
  // Entry points at hand (tests drive window models of their own through them).
  ModuleLibrary(ZidEntryPoint input, ZidEntryPoint modi, std::string name)
      : path_(std::move(name)), input_(input), modi_(modi) {}
  // The library stays loaded until the program ends: windows, panels and data handed
  // between the two sides may outlive any one scenario.
  ~ModuleLibrary() = default;
  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;

  // "input" or "modi".
  ZidEntryPoint EntryPoint(const std::string& mode) const;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  ZidEntryPoint input_ = nullptr;
  ZidEntryPoint modi_ = nullptr;
};

// The library to load: `option` when given, else $ZID_MODULE_LIBRARY, else the one this
// program was built with.
std::string ModuleLibraryPath(const std::string& option);

}  // namespace zid::script
