#pragma once
// A small MessagePack writer and bounds-checked reader for the subset our encodings use.

#include <cstdint>
#include <string>
#include <string_view>

namespace zid::msgpack {

class Writer {
 public:
  void Nil() { out_.push_back(static_cast<char>(0xc0)); }
  void Bool(bool v) { out_.push_back(static_cast<char>(v ? 0xc3 : 0xc2)); }
  void Int(std::int64_t v);
  void Uint(std::uint64_t v);
  void Double(double v);
  void Str(std::string_view s);
  void ArrayHeader(std::uint32_t n);
  void ExtHeader(std::int8_t type, std::uint32_t length);
  void Raw(std::string_view bytes) { out_.append(bytes); }

  std::string& Bytes() { return out_; }

 private:
  void Be(std::uint64_t v, int bytes);
  std::string out_;
};

enum class Kind { Nil, Bool, Int, Uint, Double, Str, Array, Ext };

// Reads values in order; every method raises zid::FormatError on malformed input.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}

  Kind Peek() const;
  bool AtEnd() const { return pos_ == in_.size(); }
  size_t Remaining() const { return in_.size() - pos_; }

  void Nil();
  bool Bool();
  std::int64_t Int();  // accepts any integer encoding that fits
  double Double();     // accepts float32/float64 and integers
  std::string_view Str();
  std::uint32_t ArrayHeader();
  // Returns the ext payload; `type` receives the ext type.
  std::string_view Ext(std::int8_t& type);

 private:
  std::uint8_t Byte();
  std::uint64_t Be(int bytes);
  std::string_view Take(std::uint64_t n);
  [[noreturn]] void Fail(std::string_view what) const;

  std::string_view in_;
  size_t pos_ = 0;
};

}  // namespace zid::msgpack
