/*
 * Wraps libsodium. Each function first makes sure the library is started, then either hashes a
 * password into libsodium's encoded string, verifies a password against such a string, or draws
 * random bytes for a token.
 */
#include "server/password_hash.h"

#include <sodium.h>

#include "platform/errors.h"

namespace zid::server {
namespace {

void StartSodium() {
  // The function-local static runs sodium_init only once and keeps the result, so a failed start
  // raises Error on this and every later call.
  static const bool started = sodium_init() >= 0;
  if (!started) throw Error("libsodium 无法初始化");
}

}  // namespace

std::string HashPassword(std::string_view password, HashLimits limits) {
  StartSodium();
  const bool least = limits == HashLimits::kLeast;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(),
                        least ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        least ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) !=
      0)
    throw Error("计算密码散列时内存不足");
  return out;
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
  StartSodium();
  // An empty stored hash is rejected without calling libsodium.
  return !hash.empty() &&
         crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string RandomToken() {
  StartSodium();
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

}  // namespace zid::server
