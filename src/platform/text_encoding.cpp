#include "platform/text_encoding.h"

#include "platform/errors.h"
#include "platform/gbk.h"
#include "platform/utf8.h"

namespace zid {

TextEncoding DetectEncoding(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) return TextEncoding::Utf8WithBom;
  return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Gbk;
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
