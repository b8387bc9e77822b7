/*
 * Turns JSON text into a tree of JsonNode by recursive descent. ParseJson builds a Reader over the
 * text. Document reads one value and then demands that only blanks remain. Value dispatches on the
 * first non-blank character to an object, an array, a string or a bare word. The Reader keeps one
 * byte offset into the borrowed text, so the text only has to outlive the ParseJson call, and
 * every failure raises Error carrying that offset.
 */
#include "coordinator/pg_json.h"

#include <cctype>
#include <cstdint>

#include "platform/errors.h"
#include "platform/keys.h"

namespace zid::coord {
namespace {

// Parse trees nest as deep as the statement does; deeper than any statement a window writes
// is refused rather than allowed to run the stack out.
constexpr int kMaxDepth = 2000;

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  // Trailing text after the first value, as in "{} x", fails at the offset of the x.
  JsonNode Document() {
    JsonNode n = Value(0);
    Blanks();
    if (i_ != s_.size()) Fail();
    return n;
  }

 private:
  [[noreturn]] void Fail() const {
    throw Error("语法树无法解读（第 " + std::to_string(i_) + " 个字节）");
  }
  void Blanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\t' || s_[i_] == '\r'))
      ++i_;
  }
  // Skips blanks first and fails at the end of input, so each caller that peeks also rejects
  // truncated text such as "[1,".
  char Peek() {
    Blanks();
    if (i_ >= s_.size()) Fail();
    return s_[i_];
  }
  void Expect(char c) {
    if (Peek() != c) Fail();
    ++i_;
  }

  JsonNode Value(int depth) {
    // The top value has depth 0 and each object or array adds one, so at most 2001 nested levels
    // are read.
    if (depth > kMaxDepth) Fail();
    JsonNode n;
    const char c = Peek();
    if (c == '{') {
      n.kind = JsonNode::Kind::Object;
      ++i_;
      if (Peek() == '}') {
        ++i_;
        return n;
      }
      while (true) {
        // Keys go through String, so an unquoted key or a comma before the closing brace fails; a
        // repeated key is kept as a second member.
        std::string key = String();
        Expect(':');
        n.members.emplace_back(std::move(key), Value(depth + 1));
        if (Peek() == ',') {
          ++i_;
          continue;
        }
        Expect('}');
        return n;
      }
    }
    if (c == '[') {
      n.kind = JsonNode::Kind::Array;
      ++i_;
      if (Peek() == ']') {
        ++i_;
        return n;
      }
      while (true) {
        n.items.push_back(Value(depth + 1));
        if (Peek() == ',') {
          ++i_;
          continue;
        }
        Expect(']');
        return n;
      }
    }
    if (c == '"') {
      n.kind = JsonNode::Kind::String;
      n.text = String();
      return n;
    }
    const size_t start = i_;
    while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '-' ||
                              s_[i_] == '+' || s_[i_] == '.'))
      ++i_;
    n.text = std::string(s_.substr(start, i_ - start));
    // Only the first character decides a Number (a leading '-' or digit), and its spelling is kept
    // in text unparsed; an empty word, as at a stray ':', fails.
    if (n.text == "true" || n.text == "false")
      n.kind = JsonNode::Kind::Bool;
    else if (n.text == "null")
      n.kind = JsonNode::Kind::Null;
    else if (!n.text.empty() &&
             (n.text[0] == '-' || std::isdigit(static_cast<unsigned char>(n.text[0]))))
      n.kind = JsonNode::Kind::Number;
    else
      Fail();
    return n;
  }

  // Reads exactly four hex digits of either case, e.g. "00e9" gives 0xE9.
  unsigned Hex4() {
    if (i_ + 4 > s_.size()) Fail();
    unsigned v = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = s_[i_++];
      v <<= 4;
      if (h >= '0' && h <= '9')
        v |= static_cast<unsigned>(h - '0');
      else if (h >= 'a' && h <= 'f')
        v |= static_cast<unsigned>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        v |= static_cast<unsigned>(h - 'A' + 10);
      else
        Fail();
    }
    return v;
  }

  std::string String() {
    Expect('"');
    std::string out;
    while (true) {
      if (i_ >= s_.size()) Fail();
      const char c = s_[i_++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= s_.size()) Fail();
      switch (const char e = s_[i_++]) {
        case '"':
        case '\\':
        case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t cp = Hex4();
          if (cp >= 0xD800 && cp < 0xDC00 && i_ + 1 < s_.size() && s_[i_] == '\\' &&
              s_[i_ + 1] == 'u') {
            i_ += 2;
            const unsigned low = Hex4();
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, cp);
          break;
        }
        default: Fail();
      }
    }
  }

  std::string_view s_;
  size_t i_ = 0;
};

}  // namespace

const JsonNode* JsonNode::Find(std::string_view key) const {
  // Scans in member order, so with duplicate keys the first one wins; the pointer stays valid
  // while this node's members are unchanged.
  for (const auto& [k, v] : members)
    if (k == key) return &v;
  return nullptr;
}

JsonNode ParseJson(std::string_view text) {
  return Reader(text).Document();
}

}  // namespace zid::coord
