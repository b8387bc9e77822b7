#pragma once
// Tables that are the server's alone: no client statement reads them (the checks of both
// backends refuse them) and PostgreSQL's reader role holds no right on them. One line each,
// lower case.

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

namespace zid::coord {

inline constexpr std::string_view kPrivateTables[] = {
    "tbzidpassword",  // the employees' password hashes
};

// Letter case ignored.
inline bool IsPrivateTable(std::string_view name) {
  return std::any_of(std::begin(kPrivateTables), std::end(kPrivateTables), [&](std::string_view t) {
    return t.size() == name.size() &&
           std::equal(t.begin(), t.end(), name.begin(), [](char a, char b) {
             return a == std::tolower(static_cast<unsigned char>(b));
           });
  });
}

}  // namespace zid::coord
