#include "platform/text_encoding.h"

#include <utility>

#include "platform/errors.h"
#include "platform/gbk.h"
#include "platform/utf8.h"

namespace zid {

namespace {

// Characters expected in this system's texts when the bytes are read as UTF-8: CJK
// ideographs and punctuation, full-width forms, general punctuation, the euro sign.
bool CommonUtf8Char(char32_t cp) {
  return (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3000 && cp <= 0x303F) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x2000 && cp <= 0x206F) || cp == 0x20AC;
}

// Non-ASCII characters of valid UTF-8 bytes, and how many of them are unusual here.
std::pair<std::size_t, std::size_t> Utf8Rarity(std::string_view bytes) {
  std::size_t total = 0, rare = 0;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const Utf8Char c = DecodeUtf8At(bytes, pos);
    if (c.codePoint >= 0x80) ++total, rare += CommonUtf8Char(c.codePoint) ? 0 : 1;
    pos += c.length;
  }
  return {total, rare};
}

// The same for bytes read as GBK: the GB2312 rows (symbols and the 6763 common hanzi) are
// usual, the GBK extension rows are not.
std::pair<std::size_t, std::size_t> GbkRarity(std::string_view bytes) {
  std::size_t total = 0, rare = 0;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (lead < 0x81 || pos + 1 == bytes.size()) {
      total += lead >= 0x80, rare += lead >= 0x80;
      ++pos;
      continue;
    }
    const auto trail = static_cast<unsigned char>(bytes[pos + 1]);
    const bool gb2312 = ((lead >= 0xA1 && lead <= 0xA9) || (lead >= 0xB0 && lead <= 0xF7)) &&
                        trail >= 0xA1 && trail <= 0xFE;
    ++total, rare += gb2312 ? 0 : 1;
    pos += 2;
  }
  return {total, rare};
}

}  // namespace

TextEncoding DetectEncoding(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) return TextEncoding::Utf8WithBom;
  if (!IsValidUtf8(bytes)) return TextEncoding::Gbk;
  // Short GBK texts are often valid UTF-8 too ("值" is D6 B5, a Hebrew point in UTF-8).
  // When both readings work, take the one with the smaller share of unusual characters.
  std::string ignored;
  if (!TryGbkToUtf8(bytes, ignored)) return TextEncoding::Utf8;
  const auto [utf8Total, utf8Rare] = Utf8Rarity(bytes);
  const auto [gbkTotal, gbkRare] = GbkRarity(bytes);
  return utf8Rare * gbkTotal <= gbkRare * utf8Total ? TextEncoding::Utf8 : TextEncoding::Gbk;
}

DecodedText DecodeFileText(std::string_view bytes) {
  DecodedText out;
  out.encoding = DetectEncoding(bytes);
  switch (out.encoding) {
    case TextEncoding::Utf8WithBom:
      bytes.remove_prefix(kUtf8Bom.size());
      if (!IsValidUtf8(bytes)) throw ConvertError("文件以UTF-8标记开头，但内容不是有效的UTF-8文本");
      out.text = bytes;
      break;
    case TextEncoding::Utf8: out.text = bytes; break;
    case TextEncoding::Gbk: out.text = GbkToUtf8(bytes); break;
  }
  return out;
}

}  // namespace zid
