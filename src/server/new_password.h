#pragma once
// Reading a new password for `zid-coordinator passwd`.

#include <istream>
#include <ostream>
#include <string>

namespace zid::server {

// On a terminal: asks twice without echo and compares. Otherwise the first line of `in`.
// Raises Error for an empty or short password (fewer than 6 characters) or two that differ.
std::string ReadNewPassword(std::istream& in, std::ostream& prompt);

}  // namespace zid::server
