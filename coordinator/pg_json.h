#pragma once
// A small reader for the JSON form of PostgreSQL parse trees (pg_parse.h): objects, arrays,
// strings, numbers and literals into one tree of nodes. Object members keep their order.
// Malformed text raises Error.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zid::coord {

struct JsonNode {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  std::string text;  // a string's value, a number's or literal's spelling
  std::vector<JsonNode> items;
  std::vector<std::pair<std::string, JsonNode>> members;

  // The member `key` of an object, or nullptr.
  const JsonNode* Find(std::string_view key) const;
};

JsonNode ParseJson(std::string_view text);

}  // namespace zid::coord
