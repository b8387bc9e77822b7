#pragma once
// The logged-in sessions of one server process. A session ends after `idle` without a call
// and after `lifetime` in any case; the client then logs in again.

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace zid::server {

struct Session {
  std::string employee, name;
};

class SessionTable {
 public:
  using Clock = std::chrono::steady_clock;
  SessionTable(std::chrono::seconds idle, std::chrono::seconds lifetime)
      : idle_(idle), lifetime_(lifetime) {}

  // A new session; returns its token.
  std::string Open(Session session);
  // The live session of `token` (its idle time starts again), or nothing.
  std::optional<Session> Use(const std::string& token);
  void Close(const std::string& token);
  std::chrono::seconds Idle() const { return idle_; }

 private:
  struct Entry {
    Session session;
    Clock::time_point opened, used;
  };
  bool Expired(const Entry& e, Clock::time_point now) const {
    return now - e.used > idle_ || now - e.opened > lifetime_;
  }

  const std::chrono::seconds idle_, lifetime_;
  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

}  // namespace zid::server
