/*
 * Reads and writes MessagePack values: nil, booleans, integers, floating point, strings, arrays
 * and extension types. The Writer appends each value to its buffer, in most cases in the shortest
 * form it supports. The Reader walks its input by position, reading whatever the caller asks for
 * next; Peek lets the caller branch on the kind of value ahead. Malformed or truncated input ends
 * in a FormatError that names the offset reached.
 */
#include "platform/msgpack.h"

#include <cstring>
#include <limits>

#include "platform/errors.h"

namespace zid::msgpack {

void Writer::Be(std::uint64_t v, int bytes) {
  // Big-endian, most significant byte first: Be(0x1234, 2) appends 12 34.
  for (int i = bytes - 1; i >= 0; --i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void Writer::Uint(std::uint64_t v) {
  // Values below 128 take a single byte. Larger ones take the smallest of uint8 to uint64, so 300
  // becomes cd 01 2c.
  if (v < 128) {
    out_.push_back(static_cast<char>(v));
  } else if (v <= 0xff) {
    out_.push_back(static_cast<char>(0xcc)), Be(v, 1);
  } else if (v <= 0xffff) {
    out_.push_back(static_cast<char>(0xcd)), Be(v, 2);
  } else if (v <= 0xffffffffu) {
    out_.push_back(static_cast<char>(0xce)), Be(v, 4);
  } else {
    out_.push_back(static_cast<char>(0xcf)), Be(v, 8);
  }
}

void Writer::Int(std::int64_t v) {
  if (v >= 0) return Uint(static_cast<std::uint64_t>(v));
  // Values from -32 to -1 fit one byte (0xe0 to 0xff). Wider ones keep the low bytes of the two's
  // complement, so -200 becomes d1 ff 38.
  if (v >= -32) {
    out_.push_back(static_cast<char>(v));
  } else if (v >= -128) {
    out_.push_back(static_cast<char>(0xd0)), Be(static_cast<std::uint64_t>(v), 1);
  } else if (v >= -32768) {
    out_.push_back(static_cast<char>(0xd1)), Be(static_cast<std::uint64_t>(v), 2);
  } else if (v >= std::numeric_limits<std::int32_t>::min()) {
    out_.push_back(static_cast<char>(0xd2)), Be(static_cast<std::uint64_t>(v), 4);
  } else {
    out_.push_back(static_cast<char>(0xd3)), Be(static_cast<std::uint64_t>(v), 8);
  }
}

void Writer::Double(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  // Always float64, even when float32 could hold the value.
  out_.push_back(static_cast<char>(0xcb));
  Be(bits, 8);
}

void Writer::Str(std::string_view s) {
  const auto n = s.size();
  // Uses fixstr below 32 bytes, then str8, str16 or str32 by length.
  if (n < 32) {
    out_.push_back(static_cast<char>(0xa0 | n));
  } else if (n <= 0xff) {
    out_.push_back(static_cast<char>(0xd9)), Be(n, 1);
  } else if (n <= 0xffff) {
    out_.push_back(static_cast<char>(0xda)), Be(n, 2);
  } else {
    out_.push_back(static_cast<char>(0xdb)), Be(n, 4);
  }
  out_.append(s);
}

void Writer::ArrayHeader(std::uint32_t n) {
  // Writes only the count; the caller must then write exactly n elements.
  if (n < 16) {
    out_.push_back(static_cast<char>(0x90 | n));
  } else if (n <= 0xffff) {
    out_.push_back(static_cast<char>(0xdc)), Be(n, 2);
  } else {
    out_.push_back(static_cast<char>(0xdd)), Be(n, 4);
  }
}

void Writer::ExtHeader(std::int8_t type, std::uint32_t length) {
  // Always uses the explicit-length forms, never fixext; the type byte follows the length.
  if (length <= 0xff) {
    out_.push_back(static_cast<char>(0xc7)), Be(length, 1);
  } else if (length <= 0xffff) {
    out_.push_back(static_cast<char>(0xc8)), Be(length, 2);
  } else {
    out_.push_back(static_cast<char>(0xc9)), Be(length, 4);
  }
  out_.push_back(static_cast<char>(type));
}

void Reader::Fail(std::string_view what) const {
  // pos_ is where reading stopped. Callers that step back first make it point at the marker that
  // failed.
  throw FormatError("数据包格式错误: " + std::string(what) + " (偏移 " + std::to_string(pos_) +
                    ")");
}

std::uint8_t Reader::Byte() {
  if (pos_ >= in_.size()) Fail("数据意外结束");
  return static_cast<std::uint8_t>(in_[pos_++]);
}

std::uint64_t Reader::Be(int bytes) {
  // The length is checked before reading, so truncated input raises instead of reading past the
  // end.
  if (Remaining() < static_cast<size_t>(bytes)) Fail("数据意外结束");
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<std::uint8_t>(in_[pos_++]);
  return v;
}

std::string_view Reader::Take(std::uint64_t n) {
  if (n > Remaining()) Fail("数据意外结束");
  auto s = in_.substr(pos_, static_cast<size_t>(n));
  pos_ += static_cast<size_t>(n);
  return s;
}

// Does not advance. Map and binary markers and 0xc1 fall through to the unsupported-marker error.
Kind Reader::Peek() const {
  if (pos_ >= in_.size()) Fail("数据意外结束");
  const auto b = static_cast<std::uint8_t>(in_[pos_]);
  // Positive fixint (0x00 to 0x7f) is reported as Uint and negative fixint (0xe0 to 0xff) as Int.
  if (b <= 0x7f || b >= 0xe0) return b <= 0x7f ? Kind::Uint : Kind::Int;
  if ((b & 0xe0) == 0xa0) return Kind::Str;
  if ((b & 0xf0) == 0x90) return Kind::Array;
  switch (b) {
    case 0xc0: return Kind::Nil;
    case 0xc2:
    case 0xc3: return Kind::Bool;
    case 0xc7:
    case 0xc8:
    case 0xc9:
    case 0xd4:
    case 0xd5:
    case 0xd6:
    case 0xd7:
    case 0xd8: return Kind::Ext;
    case 0xca:
    case 0xcb: return Kind::Double;
    case 0xcc:
    case 0xcd:
    case 0xce:
    case 0xcf: return Kind::Uint;
    case 0xd0:
    case 0xd1:
    case 0xd2:
    case 0xd3: return Kind::Int;
    case 0xd9:
    case 0xda:
    case 0xdb: return Kind::Str;
    case 0xdc:
    case 0xdd: return Kind::Array;
    default: {
      static constexpr char kHex[] = "0123456789abcdef";
      const std::string marker = {'0', 'x', kHex[b >> 4], kHex[b & 0xf]};
      Fail("不支持的类型标记 " + marker);
    }
  }
}

void Reader::Nil() {
  if (Byte() != 0xc0) Fail("应为空值");
}

bool Reader::Bool() {
  const auto b = Byte();
  if (b != 0xc2 && b != 0xc3) Fail("应为布尔值");
  return b == 0xc3;
}

std::int64_t Reader::Int() {
  const auto b = Byte();
  // Accepts every integer form, signed or unsigned. The casts below sign-extend, so d0 80 gives
  // -128.
  if (b <= 0x7f) return b;
  if (b >= 0xe0) return static_cast<std::int8_t>(b);
  switch (b) {
    case 0xcc: return static_cast<std::int64_t>(Be(1));
    case 0xcd: return static_cast<std::int64_t>(Be(2));
    case 0xce: return static_cast<std::int64_t>(Be(4));
    case 0xcf: {
      const auto v = Be(8);
      // A uint64 value above the int64 maximum cannot be returned and fails.
      if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        Fail("整数过大");
      return static_cast<std::int64_t>(v);
    }
    case 0xd0: return static_cast<std::int8_t>(Be(1));
    case 0xd1: return static_cast<std::int16_t>(Be(2));
    case 0xd2: return static_cast<std::int32_t>(Be(4));
    case 0xd3: return static_cast<std::int64_t>(Be(8));
    // Stepping back makes the error's offset name the marker byte.
    default: --pos_; Fail("应为整数");
  }
}

double Reader::Double() {
  // Peek raises at the end of input. Anything that is not a float goes to Int, so 05 reads as 5.0
  // and a string fails as a non-integer.
  const auto b = static_cast<std::uint8_t>(Peek() == Kind::Double ? in_[pos_] : 0);
  if (b == 0xcb) {
    ++pos_;
    const std::uint64_t bits = Be(8);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  if (b == 0xca) {
    ++pos_;
    const auto bits = static_cast<std::uint32_t>(Be(4));
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  return static_cast<double>(Int());
}

std::string_view Reader::Str() {
  const auto b = Byte();
  // fixstr carries its length in the low five bits.
  if ((b & 0xe0) == 0xa0) return Take(b & 0x1f);
  switch (b) {
    case 0xd9: return Take(Be(1));
    case 0xda: return Take(Be(2));
    case 0xdb: return Take(Be(4));
    default: --pos_; Fail("应为文本");
  }
}

std::uint32_t Reader::ArrayHeader() {
  const auto b = Byte();
  std::uint64_t n;
  if ((b & 0xf0) == 0x90) {
    n = b & 0x0f;
  } else if (b == 0xdc) {
    n = Be(2);
  } else if (b == 0xdd) {
    n = Be(4);
  } else {
    --pos_;
    Fail("应为数组");
  }
  // Every element takes at least one byte: a count beyond the input is corrupt, and
  // refusing it early keeps a forged header from making us allocate gigabytes.
  if (n > Remaining()) Fail("数组长度超出数据");
  return static_cast<std::uint32_t>(n);
}

std::string_view Reader::Ext(std::int8_t& type) {
  const auto b = Byte();
  std::uint64_t n;
  if (b == 0xc7) {
    n = Be(1);
  } else if (b == 0xc8) {
    n = Be(2);
  } else if (b == 0xc9) {
    n = Be(4);
  } else if (b >= 0xd4 && b <= 0xd8) {
    // fixext 1, 2, 4, 8, 16: other encoders must use these for payloads of those sizes.
    n = std::uint64_t{1} << (b - 0xd4);
  } else {
    --pos_;
    Fail("应为扩展类型");
  }
  // The type byte follows the length and is read as signed.
  type = static_cast<std::int8_t>(Byte());
  return Take(n);
}

}  // namespace zid::msgpack
