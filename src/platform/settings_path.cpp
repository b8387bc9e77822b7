/*
 * Chooses the folder for the settings file in a fixed order: an in-process override, then a
 * non-empty ZID_SETTINGS_DIR, then the executable's folder when it is writable, then the per-user
 * configuration folder. The override lives in a function-local static, and SettingsFolder reads it
 * afresh on every call.
 */
#include "platform/settings_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

namespace zid {
namespace {

std::optional<std::filesystem::path>& Override() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

std::filesystem::path HomeFolder() {
  // A non-empty HOME wins. Otherwise the user's password entry is read into a 16 KiB buffer. As a
  // last resort the temp directory is used; its error code is swallowed, so the result may be an
  // empty path.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && pw.pw_dir)
    return pw.pw_dir;
  std::error_code ec;
  return std::filesystem::temp_directory_path(ec);
}

}  // namespace

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path UserConfigFolder() {
  std::filesystem::path base;
  // Relative values are to be ignored (XDG base directory rules).
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
    base = xdg;
  else
    base = HomeFolder() / ".config";
  return base / "ZorIzoveDaruz";
}

std::filesystem::path SettingsFolder() {
  if (Override()) return *Override();
  if (const char* dir = std::getenv(kSettingsDirVariable); dir && *dir) return dir;
  const auto exeFolder = ExecutableFolder();
  // access() with W_OK tests write permission for the real user id.
  if (!exeFolder.empty() && ::access(exeFolder.c_str(), W_OK) == 0) return exeFolder;
  return UserConfigFolder();
}

void SetSettingsFolderOverride(std::optional<std::filesystem::path> folder) {
  Override() = std::move(folder);
}

}  // namespace zid
