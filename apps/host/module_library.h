#pragma once
// The module library loaded as a host loads it: dlopen and its two entry points.

#include <string>

#include "zid/host_api.h"

namespace zid {

class ModuleLibrary {
 public:
  ModuleLibrary() = default;
  ~ModuleLibrary();
  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;

  // Loads the library at `path`; false and `Error()` says why.
  bool Load(const std::string& path);
  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }
  // The entry point of a mode ("input" or "modi"); null before Load.
  ZidEntryPoint EntryPoint(const std::string& mode) const;

 private:
  void* handle_ = nullptr;
  ZidEntryPoint input_ = nullptr;
  ZidEntryPoint modi_ = nullptr;
  std::string path_;
  std::string error_;
};

// Where the library is: the given path, else beside the executable, else where the build
// put it.
std::string FindModuleLibrary(const std::string& given, const std::string& executableDir);

}  // namespace zid
