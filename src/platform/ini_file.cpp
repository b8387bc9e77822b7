#include "platform/ini_file.h"

#include <map>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/ini_document.h"

namespace zid {

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
  try {
    const FileContent file = ReadWholeFile(path_, kMaxBytes);
    if (file.status != FileContent::Status::Ok) return std::string(def);
    if (auto value = IniDocument::FromBytes(file.bytes).Find(section, key)) return *value;
  } catch (const std::exception&) {
    // A settings file that cannot be read only costs the user the saved layout.
  }
  return std::string(def);
}

IniFile::KeyValues IniFile::ReadSection(std::string_view section) const {
  try {
    const FileContent file = ReadWholeFile(path_, kMaxBytes);
    if (file.status == FileContent::Status::Ok)
      return IniDocument::FromBytes(file.bytes).Entries(section);
  } catch (const std::exception&) {
    // As ReadString: the defaults then.
  }
  return {};
}

void IniFile::WriteString(std::string_view section, std::string_view key,
                          std::string_view value) const {
  WriteStrings(section, {{std::string(key), std::string(value)}});
}

void IniFile::WriteStrings(std::string_view section, const KeyValues& keyValues) const {
  const FileContent file = ReadWholeFile(path_, kMaxBytes);
  // Replacing a file we could not read would lose whatever it holds.
  if (file.status == FileContent::Status::Failed)
    throw Error("无法读取设置文件 " + path_.string() + "：" + file.error);
  IniDocument doc = IniDocument::FromBytes(file.bytes);
  std::map<std::string, std::size_t, std::less<>> seen;  // times each key was given so far
  for (const auto& [key, value] : keyValues) doc.Set(section, key, value, seen[key]++);
  WriteFileAtomically(path_, doc.ToGbkBytes());
}

}  // namespace zid
