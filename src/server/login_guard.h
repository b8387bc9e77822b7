#pragma once
// Slows guessing: one attempt at a time for an employee code (a second one waits its turn, a
// few seconds at most), each failure makes the next answer for that code wait longer
// (doubling from `firstDelay` up to `maxDelay`), and only a few logins are worked on or wait
// at once, so that guessing cannot hold every thread of the server. An attempt beyond these,
// or one that waited too long, is answered "busy". A success clears the code's failures.

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

namespace zid::server {

class LoginGuard {
 public:
  LoginGuard(std::chrono::milliseconds firstDelay, std::chrono::milliseconds maxDelay,
             int concurrent)
      : firstDelay_(firstDelay), maxDelay_(maxDelay), concurrent_(concurrent) {}

  // Holds the employee's turn while it lives; Admitted() false when too many logins are under
  // way or the code's turn did not come in time (the caller answers "busy").
  class Turn {
   public:
    Turn(LoginGuard& guard, std::string employee);
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    bool Admitted() const { return admitted_; }
    // Records the outcome; a failure waits before returning, still holding the turn.
    void Succeeded();
    void Failed();

   private:
    LoginGuard& guard_;
    std::string employee_;
    bool admitted_ = false;
  };

 private:
  struct Record {
    int failures = 0;
    bool busy = false;
    std::chrono::steady_clock::time_point last;
  };
  void Forget(std::chrono::steady_clock::time_point now);

  const std::chrono::milliseconds firstDelay_, maxDelay_;
  const int concurrent_;
  int running_ = 0;
  std::mutex mutex_;
  std::condition_variable turnEnded_;
  std::map<std::string, Record> records_;
};

}  // namespace zid::server
