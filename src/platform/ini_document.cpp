/*
 * Parses settings text into lines kept as written, finds keys case-insensitively within sections,
 * edits values in place and writes the whole document back as GBK with CRLF endings. FromBytes
 * decodes each line to UTF-8 when it can and otherwise keeps its bytes as a raw line, which
 * lookups skip and writing copies unchanged. Locate is the search behind Find and Set. Set either
 * replaces the value of an existing occurrence or inserts a new key line. ToGbkBytes parses its
 * own output again and refuses bytes that would read back differently.
 */
#include "platform/ini_document.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/gbk.h"
#include "platform/text_encoding.h"
#include "platform/utf8.h"

namespace zid {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  // Only ASCII letters are folded, so "Path" matches "PATH" while bytes of Chinese text must match
  // exactly.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// Tab is allowed; CR, LF and every other byte below 0x20 count, while bytes from 0x80 up do not.
bool HasControl(std::string_view s) {
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; });
}

// "[name]" -> name.
std::optional<std::string_view> SectionOf(std::string_view line) {
  // Text after the first ']' is ignored: " [ Main ] ; x" gives "Main".
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const auto close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

struct KeyLine {
  std::string_view key;
  std::size_t valuePos;
};

// "key=value" -> key and where the value starts. Comments and headers are no key lines.
std::optional<KeyLine> KeyOf(std::string_view line) {
  const std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
  // '=' is found in the untrimmed line so valuePos indexes line.text directly; the value keeps its
  // spaces, so "a = b" yields key "a" and value " b".
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const std::string_view key = Trim(line.substr(0, eq));
  if (key.empty()) return std::nullopt;
  return KeyLine{key, eq + 1};
}

void CheckName(std::string_view name, std::string_view what, std::string_view forbidden) {
  const std::string_view t = Trim(name);
  // A blank name, a control byte, the forbidden character, or a leading ';' or '[' is refused,
  // since such a line would read back as another key, a comment or a header.
  if (t.empty() || HasControl(name) || t.find_first_of(forbidden) != std::string_view::npos ||
      t.front() == ';' || t.front() == '[')
    throw Error("设置文件中不能使用这个" + std::string(what) + "：“" + std::string(name) + "”");
}

}  // namespace

IniDocument IniDocument::FromBytes(std::string_view bytes) {
  // One encoding is chosen for the whole file; a UTF-8 BOM is dropped and is not written back.
  const TextEncoding enc = DetectEncoding(bytes);
  if (enc == TextEncoding::Utf8WithBom) bytes.remove_prefix(kUtf8Bom.size());
  IniDocument doc;
  while (!bytes.empty()) {
    const auto nl = bytes.find('\n');
    std::string_view raw = bytes.substr(0, nl);
    bytes.remove_prefix(nl == std::string_view::npos ? bytes.size() : nl + 1);
    // LF and CRLF endings both end a line; the CR is removed.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    Line line;
    bool decoded = false;
    if (enc == TextEncoding::Gbk) {
      decoded = TryGbkToUtf8(raw, line.text);
    } else {
      decoded = IsValidUtf8(raw);
      if (decoded)
        line.text = raw;
      else  // written back in GBK, the line will read so: it must mean the same now
        decoded = TryGbkToUtf8(raw, line.text);
    }
    // Undecodable lines and lines with control bytes keep their original bytes; they are never
    // matched and are written back byte for byte.
    if (!decoded || HasControl(line.text)) {
      line.text = raw;
      line.raw = true;
    }
    doc.lines_.push_back(std::move(line));
  }
  return doc;
}

std::string IniDocument::ToGbkBytes() const {
  std::string out;
  for (const Line& line : lines_) {
    out += line.raw ? line.text : Utf8ToGbk(line.text);
    out += "\r\n";
  }
  // A file of mixed or ambiguous bytes may read otherwise once written (another encoding
  // taken for the whole file, other lines becoming keys): then it is not written at all.
  const IniDocument again = FromBytes(out);
  // The two documents must have the same number of lines, each with the same raw flag and text.
  const bool same =
      std::equal(lines_.begin(), lines_.end(), again.lines_.begin(), again.lines_.end(),
                 [](const Line& a, const Line& b) { return a.raw == b.raw && a.text == b.text; });
  if (!same) throw ConvertError("设置文件中混有不同编码的文字，写入后会被读错，不能写入");
  return out;
}

std::optional<IniDocument::KeyHit> IniDocument::Locate(std::string_view section,
                                                       std::string_view key,
                                                       std::size_t occurrence) const {
  section = Trim(section);
  key = Trim(key);
  bool inSection = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.raw) continue;
    if (const auto name = SectionOf(line.text)) {
      inSection = SameName(*name, section);
    } else if (inSection) {
      const auto kl = KeyOf(line.text);
      // occurrence counts matches across every section of that name in file order, 0 being the
      // first; a repeated "[S]" block continues the count.
      if (kl && SameName(kl->key, key) && occurrence-- == 0) return KeyHit{i, kl->valuePos};
    }
  }
  return std::nullopt;
}

std::optional<std::string> IniDocument::Find(std::string_view section, std::string_view key,
                                             std::size_t occurrence) const {
  const auto hit = Locate(section, key, occurrence);
  if (!hit) return std::nullopt;
  // The value is the rest of the line after '=', untrimmed.
  return lines_[hit->line].text.substr(hit->valuePos);
}

std::vector<std::pair<std::string, std::string>> IniDocument::Entries(
    std::string_view section) const {
  section = Trim(section);
  std::vector<std::pair<std::string, std::string>> out;
  bool inSection = false;
  for (const Line& line : lines_) {
    if (line.raw) continue;
    if (const auto name = SectionOf(line.text)) {
      inSection = SameName(*name, section);
    } else if (const auto kl = inSection ? KeyOf(line.text) : std::nullopt) {
      out.emplace_back(std::string(kl->key), line.text.substr(kl->valuePos));
    }
  }
  return out;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value,
                      std::size_t occurrence) {
  CheckName(section, "节名", "]");
  CheckName(key, "键名", "=");
  if (HasControl(value))
    throw Error("设置值不能包含换行或控制字符（键“" + std::string(key) + "”）");
  section = Trim(section);
  key = Trim(key);

  if (const auto hit = Locate(section, key, occurrence)) {
    // Only the text after '=' is replaced; the key as written, with its case and spacing, stays.
    lines_[hit->line].text.replace(hit->valuePos, std::string::npos, value);
    return;
  }
  // A new key goes after the last non-blank line of the first such section.
  std::optional<std::size_t> header;
  std::size_t last = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    const auto name = line.raw ? std::nullopt : SectionOf(line.text);
    if (name) {
      if (header) break;
      // header and last both start at the header line, so a section with no content gets the key
      // right after it.
      if (SameName(*name, section)) header = last = i;
    } else if (header && (line.raw || !Trim(line.text).empty())) {
      last = i;
    }
  }
  Line added{std::string(key) + "=" + std::string(value), false};
  if (header) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1), std::move(added));
    return;
  }
  // A new section is separated from earlier content by one blank line, unless the document is
  // empty or already ends blank.
  if (!lines_.empty() && (lines_.back().raw || !Trim(lines_.back().text).empty()))
    lines_.push_back({});
  lines_.push_back({"[" + std::string(section) + "]", false});
  lines_.push_back(std::move(added));
}

}  // namespace zid
