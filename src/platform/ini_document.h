#pragma once
// The lines of a settings file, read the way Windows reads ini files: "[section]" headers and
// "key=value" lines, section and key names compared ignoring ASCII case and surrounding
// blanks, values kept verbatim. Everything else (comments, blank lines, lines before the
// first section, lines that are not text) is kept as it stands, so writing a value back
// changes that one line only.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zid {

class IniDocument {
 public:
  // Decodes a file: UTF-8 with or without byte-order mark, otherwise GBK line by line; a line
  // of a UTF-8 file that is no UTF-8 reads as GBK, as it will once the file is written back.
  // A line that does not decode or holds control characters is kept byte for byte and never
  // matches.
  static IniDocument FromBytes(std::string_view bytes);
  // GBK with CR LF line ends. Raises ConvertError naming a character GBK cannot hold, or for
  // a file of mixed encodings that would read otherwise once written.
  std::string ToGbkBytes() const;

  // The value of the first such key in a section of that name; `occurrence` n > 0 names the
  // n+1-th line with that key (grids whose columns share a key keep one line each).
  std::optional<std::string> Find(std::string_view section, std::string_view key,
                                  std::size_t occurrence = 0) const;
  // Every key line of the sections of that name, in file order (repeated keys included).
  std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;
  // Replaces the value of the key Find would return; otherwise adds the key after the last
  // line of the first such section, or adds the section at the end. Raises Error for a name
  // or value that the file could not hold (line breaks, control characters, "=" in a key,
  // "]" in a section name, empty names).
  void Set(std::string_view section, std::string_view key, std::string_view value,
           std::size_t occurrence = 0);

 private:
  struct Line {
    std::string text;  // UTF-8 without line end; the original bytes when raw
    bool raw = false;
  };
  struct KeyHit {
    std::size_t line;
    std::size_t valuePos;
  };
  std::optional<KeyHit> Locate(std::string_view section, std::string_view key,
                               std::size_t occurrence) const;

  std::vector<Line> lines_;
};

}  // namespace zid
