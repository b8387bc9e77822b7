#pragma once
// The module's settings file "Quorvelpos.ini": window sizes, column layouts and colours.
// Reads never fail (a missing or damaged file gives the defaults); writes raise Error or
// ConvertError with a message for the user and leave the file as it was.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ini_file.h"
#include "platform/settings_path.h"

namespace zid {

inline constexpr std::string_view kGridSettingsSection = "NormalPrice_grid";

// folder / fileName; an empty folder or "\" means the settings folder (SettingsFolder():
// beside the executable, or the user's configuration folder when that is not writable).
std::filesystem::path SettingsFilePath(std::string_view fileName, std::string_view folder);

std::string ReadIniText(std::string_view fileName, std::string_view section, std::string_view key,
                        std::string_view folder, std::string_view def);
void WriteIniText(std::string_view fileName, std::string_view section, std::string_view key,
                  std::string_view folder, std::string_view value);
// Every key line of one section, in file order, with one read of the file.
IniFile::KeyValues ReadIniSection(std::string_view fileName, std::string_view section,
                                  std::string_view folder);
// Several keys of one section with one write of the file (a whole column layout).
void WriteIniTexts(std::string_view fileName, std::string_view section,
                   const IniFile::KeyValues& keyValues, std::string_view folder);

// Panel and grid sizes: section "NormalPrice_grid" of "Quorvelpos.ini" in the settings folder.
std::string ReadGridSetting(std::string_view key, std::string_view def);
void WriteGridSetting(std::string_view key, std::string_view value);

}  // namespace zid
