/*
 * Opens the module's shared library, looks up its two entry points and hands out the right one by
 * mode. ModuleLibraryPath chooses which library file to load.
 */
#include "script/module_library.h"

#include <dlfcn.h>

#include <cstdlib>

#include "platform/errors.h"

namespace zid::script {

ModuleLibrary::ModuleLibrary(const std::string& path) : path_(path) {
  // RTLD_NOW binds every symbol at load time, so unresolved dependencies fail here instead of in
  // mid-scenario.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw Error("cannot load the module library " + path + ": " + dlerror());
  input_ = reinterpret_cast<ZidEntryPoint>(dlsym(handle, "GetTenorPriceInput"));
  modi_ = reinterpret_cast<ZidEntryPoint>(dlsym(handle, "GetTenorPriceModi"));
  if (!input_ || !modi_) {
    // The handle is closed only on this failure path; a loaded library is never closed.
    dlclose(handle);
    throw Error(path + " is not the module library: its entry points are missing");
  }
}

ZidEntryPoint ModuleLibrary::EntryPoint(const std::string& mode) const {
  // Any mode other than "input" gets the modi entry point.
  return mode == "input" ? input_ : modi_;
}

std::string ModuleLibraryPath(const std::string& option) {
  if (!option.empty()) return option;
  // An empty variable counts as unset.
  if (const char* env = std::getenv("ZID_MODULE_LIBRARY"); env && *env) return env;
#ifdef ZID_MODULE_LIBRARY
  return ZID_MODULE_LIBRARY;
#else
  return "libZorIzoveDaruz.so";
#endif
}

}  // namespace zid::script
