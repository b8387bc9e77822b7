/*
 * Converts between UTF-8 and GBK through iconv, and measures and cuts UTF-8 text by its GBK byte
 * count. Converter wraps one iconv descriptor, and ToGbk and FromGbk keep one for each direction
 * on each thread. Utf8ToGbkImpl scans the text itself first, so invalid bytes and tag characters
 * are caught before iconv sees them. It converts the valid runs between them, and at each bad
 * character either throws ConvertError or writes '?'. GbkLength, GbkLeft and GbkMid never call
 * iconv; they add up CharGbkWidth character by character.
 */
#include "platform/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/errors.h"
#include "platform/utf8.h"

namespace zid {
namespace {

// One iconv descriptor per direction and thread; opening one per call costs more than
// converting a settings line.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    // iconv_open reports failure as the value (iconv_t)-1, which becomes an Error naming both
    // charsets.
    if (cd_ == Invalid()) throw Error(std::string("无法打开字符集转换 ") + from + " -> " + to);
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Appends the conversion of `in` to `out`. Stops at the first byte it cannot convert and
  // returns false with `in` starting there.
  bool Run(std::string_view& in, std::string& out) {
    // Resets the descriptor's shift state, since it is reused by every call on this thread,
    // including after a call that stopped on an error.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in.data());  // iconv's signature; it does not write there
    std::size_t inLeft = in.size();
    while (inLeft > 0) {
      const std::size_t used = out.size();
      // Room for twice the remaining input plus 16; 10 input bytes add 36. If that still runs out,
      // E2BIG brings another round with what is left.
      out.resize(used + inLeft * 2 + 16);  // GBK <-> UTF-8 never grows by more than 3/2
      char* outPtr = out.data() + used;
      std::size_t outLeft = out.size() - used;
      const std::size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      // Shrinks out to the bytes iconv actually wrote.
      out.resize(static_cast<std::size_t>(outPtr - out.data()));
      // E2BIG only means out of room; any other error stops with in viewing the first unconverted
      // byte.
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
        in = std::string_view(inPtr, inLeft);
        return false;
      }
    }
    in = {};
    return true;
  }

 private:
  static iconv_t Invalid() { return reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)); }
  iconv_t cd_;
};

Converter& ToGbk() {
  // Opened on first use on each thread, so that first call is where an Error from Converter can
  // surface.
  thread_local Converter c("GBK", "UTF-8");
  return c;
}

Converter& FromGbk() {
  thread_local Converter c("UTF-8", "GBK");
  return c;
}

// glibc skips the tag characters U+E0000..U+E007F without a word; treat them as unconvertible.
bool SilentlyDropped(char32_t cp) {
  return cp >= 0xE0000 && cp <= 0xE007F;
}

std::string ByteHex(unsigned char b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", b);
  return buf;
}

[[noreturn]] void ThrowNotGbk(std::string_view utf8, std::size_t pos, const Utf8Char& c) {
  // An invalid byte is named by its hex value; otherwise the message quotes the character and its
  // CodePointName.
  if (!c.valid)
    throw ConvertError("文本含有无效的UTF-8字节 " + ByteHex(static_cast<unsigned char>(utf8[pos])));
  throw ConvertError("字符“" + std::string(utf8.substr(pos, c.length)) + "”(" +
                     CodePointName(c.codePoint) + ")无法用GBK编码表示");
}

std::string Utf8ToGbkImpl(std::string_view utf8, bool lossy) {
  std::string out;
  out.reserve(utf8.size());
  // Converts utf8[from, to), which holds valid characters only.
  const auto convertRun = [&](std::size_t from, std::size_t to) {
    std::string_view rest = utf8.substr(from, to - from);
    // Each time iconv stops at a character GBK lacks, the character is decoded from the whole
    // text, then either thrown or replaced by '?' and skipped.
    while (!ToGbk().Run(rest, out)) {
      // rest views into utf8, so the pointer difference is the position in the whole text.
      const std::size_t pos = static_cast<std::size_t>(rest.data() - utf8.data());
      const Utf8Char c = DecodeUtf8At(utf8, pos);
      if (!lossy) ThrowNotGbk(utf8, pos, c);
      out += '?';
      rest.remove_prefix(c.length);
    }
  };
  std::size_t runStart = 0;
  // Lossy "a\xFFb": 'a' is valid, \xFF at 1 ends the run, "a" is converted, '?' is added, and
  // runStart becomes 2; the final call converts "b", giving "a?b".
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Utf8Char c = DecodeUtf8At(utf8, pos);
    if (c.valid && !SilentlyDropped(c.codePoint)) {
      pos += c.length;
      continue;
    }
    convertRun(runStart, pos);
    if (!lossy) ThrowNotGbk(utf8, pos, c);
    out += '?';
    pos += c.length;
    runStart = pos;
  }
  convertRun(runStart, utf8.size());
  return out;
}

std::size_t CharGbkWidth(const Utf8Char& c) {
  // Width 1 for invalid bytes, ASCII and U+20AC; 2 for any other code point, whether GBK has it or
  // not.
  if (!c.valid || c.codePoint < 0x80 || c.codePoint == 0x20AC) return 1;
  return 2;
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
  return Utf8ToGbkImpl(utf8, false);
}

std::string Utf8ToGbkLossy(std::string_view utf8) {
  return Utf8ToGbkImpl(utf8, true);
}

bool TryGbkToUtf8(std::string_view gbk, std::string& out) {
  out.clear();
  // GBK text usually grows when written as UTF-8, hence room for one and a half times the input.
  out.reserve(gbk.size() + gbk.size() / 2);
  return FromGbk().Run(gbk, out);
}

std::string GbkToUtf8(std::string_view gbk) {
  std::string out;
  std::string_view rest = gbk;
  out.reserve(gbk.size() + gbk.size() / 2);
  if (!FromGbk().Run(rest, out)) {
    const auto offset = static_cast<std::size_t>(rest.data() - gbk.data());
    // The offset is shown counted from 1, as the header's byte positions are.
    throw ConvertError("不是有效的GBK文本：第" + std::to_string(offset + 1) + "字节 " +
                       ByteHex(static_cast<unsigned char>(rest.front())));
  }
  return out;
}

std::size_t GbkLength(std::string_view utf8) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Utf8Char c = DecodeUtf8At(utf8, pos);
    n += CharGbkWidth(c);
    pos += c.length;
  }
  return n;
}

std::string GbkLeft(std::string_view utf8, std::size_t nBytes) {
  return GbkMid(utf8, 1, nBytes);
}

std::string GbkMid(std::string_view utf8, std::size_t startByte, std::size_t countBytes) {
  if (startByte < 1) startByte = 1;
  if (countBytes == 0) return {};
  // Clamped so a huge count, such as GbkLeft given SIZE_MAX, cannot wrap past the maximum.
  const std::size_t lastByte =
      countBytes > SIZE_MAX - startByte ? SIZE_MAX : startByte + countBytes - 1;
  std::string out;
  std::size_t byte = 1;  // GBK position of the current character's first byte
  for (std::size_t pos = 0; pos < utf8.size() && byte <= lastByte;) {
    const Utf8Char c = DecodeUtf8At(utf8, pos);
    const std::size_t width = CharGbkWidth(c);
    // "2008年01月" from byte 6, count 2: lastByte is 7; 年 starts at 5, before the start, so it is
    // left out; '0' at 7 fits; '1' at 8 ends the loop, giving "0".
    if (byte >= startByte && byte + width - 1 <= lastByte) out.append(utf8.substr(pos, c.length));
    byte += width;
    pos += c.length;
  }
  return out;
}

}  // namespace zid
