#pragma once
// Slows guessing without letting a guesser lock anyone else out. A failed login waits before
// its answer, the longer the more failures its employee code and its peer address have had
// (doubling from `firstDelay` up to `maxDelay`); attempts on one code take turns (a second
// one waits a few seconds at most); one address may have only so many logins under way. None
// of it makes a login of another code from another address wait or be answered "busy". A
// success clears its code's failures.

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

namespace zid::server {

class LoginGuard {
 public:
  using Clock = std::chrono::steady_clock;
  LoginGuard(std::chrono::milliseconds firstDelay, std::chrono::milliseconds maxDelay, int perPeer)
      : firstDelay_(firstDelay), maxDelay_(maxDelay), perPeer_(perPeer) {}

  // The address of a gRPC peer ("ipv4:10.1.2.3:51234") without its port: every connection of
  // one machine is one peer.
  static std::string PeerAddress(std::string_view grpcPeer);

  // Holds the code's turn while it lives; Admitted() false when the peer has too many logins
  // under way or the code's turn did not come in time (the caller answers "busy").
  class Turn {
   public:
    Turn(LoginGuard& guard, std::string peer, std::string employee);
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    bool Admitted() const { return admitted_; }
    // Records the outcome; a failure waits before returning, still holding the turn. A login
    // that could not be checked (the database was unreachable) is neither.
    void Succeeded();
    void Failed();
    // How long Failed() waits now.
    std::chrono::milliseconds FailureDelay() const;

   private:
    LoginGuard& guard_;
    std::string peer_, employee_;
    bool admitted_ = false;
  };

 private:
  struct Record {
    int failures = 0;
    int running = 0;  // attempts under way (codes: 0 or 1, the turn)
    Clock::time_point last;
  };
  void Forget(Clock::time_point now);
  std::chrono::milliseconds Delay(int failures) const;

  const std::chrono::milliseconds firstDelay_, maxDelay_;
  const int perPeer_;
  std::mutex mutex_;
  std::condition_variable turnEnded_;
  std::map<std::string, Record> codes_, peers_;
};

}  // namespace zid::server
