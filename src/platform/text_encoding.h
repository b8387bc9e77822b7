#pragma once
// Reading text files that may come from an existing installation (GBK) or from a modern
// editor (UTF-8, with or without a byte-order mark).

#include <string>
#include <string_view>

namespace zid {

enum class TextEncoding { Utf8WithBom, Utf8, Gbk };

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A byte-order mark means UTF-8; bytes that are not valid UTF-8 are taken for GBK (they may
// still fail to decode). Bytes that read both ways (plain ASCII, short GBK texts) go to the
// reading with fewer characters unusual for this system: CJK text beats stray Latin,
// Cyrillic or Hebrew letters, GB2312 hanzi beat rare GBK extension ones; a tie means UTF-8.
TextEncoding DetectEncoding(std::string_view bytes);

struct DecodedText {
  std::string text;  // UTF-8, without the byte-order mark
  TextEncoding encoding = TextEncoding::Utf8;
};

// The file's text as UTF-8. Raises ConvertError naming the position when the bytes are
// neither UTF-8 nor GBK (or a byte-order mark is followed by invalid UTF-8).
DecodedText DecodeFileText(std::string_view bytes);

}  // namespace zid
