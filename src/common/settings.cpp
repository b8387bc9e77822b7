/*
 * Reaches the module's INI settings. Each call resolves the file path from a name and a folder,
 * opens an IniFile on it and does one read or one write. The grid helpers fix the file, section
 * and folder, so every panel and grid size lands in one section.
 */
#include "common/settings.h"

#include "platform/settings_path.h"

namespace zid {

std::filesystem::path SettingsFilePath(std::string_view fileName, std::string_view folder) {
  const std::filesystem::path dir =
      folder.empty() || folder == "\\" ? SettingsFolder() : std::filesystem::path(folder);
  return dir / fileName;
}

std::string ReadIniText(std::string_view fileName, std::string_view section, std::string_view key,
                        std::string_view folder, std::string_view def) {
  // Each call builds its own IniFile on the resolved path; nothing is kept between calls here.
  return IniFile(SettingsFilePath(fileName, folder)).ReadString(section, key, def);
}

void WriteIniText(std::string_view fileName, std::string_view section, std::string_view key,
                  std::string_view folder, std::string_view value) {
  IniFile(SettingsFilePath(fileName, folder)).WriteString(section, key, value);
}

IniFile::KeyValues ReadIniSection(std::string_view fileName, std::string_view section,
                                  std::string_view folder) {
  return IniFile(SettingsFilePath(fileName, folder)).ReadSection(section);
}

void WriteIniTexts(std::string_view fileName, std::string_view section,
                   const IniFile::KeyValues& keyValues, std::string_view folder) {
  IniFile(SettingsFilePath(fileName, folder)).WriteStrings(section, keyValues);
}

std::string ReadGridSetting(std::string_view key, std::string_view def) {
  // The empty folder selects SettingsFolder().
  return ReadIniText(kSettingsFileName, kGridSettingsSection, key, "", def);
}

void WriteGridSetting(std::string_view key, std::string_view value) {
  WriteIniText(kSettingsFileName, kGridSettingsSection, key, "", value);
}

}  // namespace zid
