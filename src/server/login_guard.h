#pragma once
// Slows guessing: one attempt at a time for an employee code, each failure makes the next
// answer for that code wait longer (doubling from `firstDelay` up to `maxDelay`), and only a
// few logins are worked on at once, so that guessing cannot hold every thread of the server.
// An attempt beyond these is answered "busy" at once. A success clears the code's failures.

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace zid::server {

class LoginGuard {
 public:
  LoginGuard(std::chrono::milliseconds firstDelay, std::chrono::milliseconds maxDelay,
             int concurrent)
      : firstDelay_(firstDelay), maxDelay_(maxDelay), concurrent_(concurrent) {}

  // Holds the employee's turn while it lives; Admitted() false when the code's turn is taken
  // or too many logins are under way (the caller answers "busy").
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
  std::map<std::string, Record> records_;
};

}  // namespace zid::server
