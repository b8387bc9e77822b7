#pragma once
// IniFile: one settings file on disk, GBK as existing installations keep it (UTF-8 with or
// without byte-order mark is read too). Every call opens the file, does one read or one
// write and closes it again, so several windows and programs may share the file.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zid {

class IniFile {
 public:
  // Larger files are not settings files; they are read as empty and never overwritten.
  static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;

  explicit IniFile(std::filesystem::path path) : path_(std::move(path)) {}
  const std::filesystem::path& Path() const { return path_; }

  // The key's value (section and key ignoring ASCII case), or `def` when the file, section or
  // key is missing or the file cannot be read or decoded. Never raises.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;

  // Sets the key, keeping every other line and its order, and writes the file back in GBK
  // through a temporary file; creates the file (and its folder) when missing. Raises Error when
  // the file exists but cannot be read, or cannot be written, or for a name or value the file
  // cannot hold, and ConvertError for a text GBK cannot hold. The file is unchanged then.
  void WriteString(std::string_view section, std::string_view key, std::string_view value) const;

  using KeyValues = std::vector<std::pair<std::string, std::string>>;
  // Every key line of a section, in file order; empty when the file or section is missing or
  // cannot be read. Never raises.
  KeyValues ReadSection(std::string_view section) const;
  // Several keys of one section in a single write, as WriteString would set them one by one:
  // a column layout is saved with one flush to disk instead of one per column. A key given
  // more than once keeps one line per time, in order (columns that share a header). All or
  // none.
  void WriteStrings(std::string_view section, const KeyValues& keyValues) const;

 private:
  std::filesystem::path path_;
};

}  // namespace zid
