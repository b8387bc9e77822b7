#pragma once
// The employees' password hashes (tbZidPassword), kept for the network server's logins.

#include <string>

namespace zid::coord {

class Database;

// The hash, empty when none is set; Refusal "职员 X 不存在" for an unknown employee.
std::string ReadPasswordHash(Database& db, const std::string& employee);
// Sets or replaces the hash in one transaction; same refusal.
void WritePasswordHash(Database& db, const std::string& employee, const std::string& hash);

}  // namespace zid::coord
