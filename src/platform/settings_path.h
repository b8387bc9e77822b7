#pragma once
// Where the module keeps its settings file: beside the host executable as installations
// expect, or in the user's configuration folder when that folder is not writable.

#include <filesystem>
#include <optional>
#include <string_view>

namespace zid {

// The module's settings file, and the environment variable that names another folder for it.
inline constexpr std::string_view kSettingsFileName = "Quorvelpos.ini";
inline constexpr const char* kSettingsDirVariable = "ZID_SETTINGS_DIR";

// The folder of the running executable (/proc/self/exe); empty when it cannot be found.
std::filesystem::path ExecutableFolder();

// $XDG_CONFIG_HOME/ZorIzoveDaruz, by default ~/.config/ZorIzoveDaruz.
std::filesystem::path UserConfigFolder();

// The override when one is set (SetSettingsFolderOverride, else a non-empty environment
// variable ZID_SETTINGS_DIR); otherwise the executable's folder when it is writable, else
// UserConfigFolder(). Tests set an override so they never write beside the test program.
std::filesystem::path SettingsFolder();

// nullopt removes the override set here (ZID_SETTINGS_DIR still applies).
void SetSettingsFolderOverride(std::optional<std::filesystem::path> folder);

}  // namespace zid
