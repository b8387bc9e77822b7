/*
 * Holds logged-in sessions in a token-keyed map under one mutex. Open sweeps out every expired
 * entry before adding one. Use drops only the entry it finds expired and restarts the idle time of
 * a live one. Close removes a token whatever its state.
 */
#include "server/sessions.h"

#include <iterator>

#include "server/password_hash.h"

namespace zid::server {

std::string SessionTable::Open(Session session) {
  const Clock::time_point now = Clock::now();
  // The token is drawn outside the lock; the assignment below would replace an entry with the same
  // token.
  std::string token = RandomToken();
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const auto& e) { return Expired(e.second, now); });
  entries_[token] = {std::move(session), now, now};
  return token;
}

std::optional<Session> SessionTable::Use(const std::string& token) {
  const Clock::time_point now = Clock::now();
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(token);
  if (it == entries_.end()) return std::nullopt;
  if (Expired(it->second, now)) {
    entries_.erase(it);
    return std::nullopt;
  }
  it->second.used = now;
  // Returns a copy, so the caller holds nothing in the map once the lock is released.
  return it->second.session;
}

void SessionTable::Close(const std::string& token) {
  std::lock_guard lock(mutex_);
  entries_.erase(token);
}

}  // namespace zid::server
