#include "module_library.h"

#include <dlfcn.h>

#include <filesystem>

namespace zid {

ModuleLibrary::~ModuleLibrary() {
  // The library stays loaded until the process ends: its windows and static objects may
  // still be reached by the user interface while the program shuts down.
}

bool ModuleLibrary::Load(const std::string& path) {
  path_ = path;
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = why ? why : "dlopen failed";
    return false;
  }
  input_ = reinterpret_cast<ZidEntryPoint>(dlsym(handle_, "GetTenorPriceInput"));
  modi_ = reinterpret_cast<ZidEntryPoint>(dlsym(handle_, "GetTenorPriceModi"));
  if (!input_ || !modi_) {
    error_ = path + ": GetTenorPriceInput or GetTenorPriceModi is missing";
    return false;
  }
  return true;
}

ZidEntryPoint ModuleLibrary::EntryPoint(const std::string& mode) const {
  return mode == "input" ? input_ : mode == "modi" ? modi_ : nullptr;
}

std::string FindModuleLibrary(const std::string& given, const std::string& executableDir) {
  if (!given.empty()) return given;
  const std::filesystem::path beside = std::filesystem::path(executableDir) / "libZorIzoveDaruz.so";
  std::error_code ec;
  if (std::filesystem::exists(beside, ec)) return beside.string();
  return ZID_BUILT_MODULE;
}

}  // namespace zid
