#pragma once
// Password hashes and session tokens with libsodium: argon2id hashes in libsodium's encoded
// form (salt and limits inside, so a hash made with other limits still verifies).

#include <string>
#include <string_view>

namespace zid::server {

// The limits a new hash is made with. kInteractive is what `zid-coordinator passwd` uses;
// kLeast (the demo's, and tests') costs next to nothing.
enum class HashLimits { kInteractive, kLeast };

// Raises Error when libsodium cannot start or runs out of memory.
std::string HashPassword(std::string_view password, HashLimits limits = HashLimits::kInteractive);
bool VerifyPassword(const std::string& hash, std::string_view password);

// 32 random bytes as 64 hexadecimal digits.
std::string RandomToken();

}  // namespace zid::server
