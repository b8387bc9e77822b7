/*
 * Builds SQL string literals: for example, it's becomes 'it''s', with each inner quote doubled.
 */
#include "protocol/sql_text.h"

namespace zid {

std::string SqlQuoted(std::string_view value) {
  std::string out;
  out.reserve(value.size() + 2);
  out += '\'';
  for (char c : value) {
    out += c;
    if (c == '\'') out += '\'';
  }
  out += '\'';
  return out;
}

}  // namespace zid
