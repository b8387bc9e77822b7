#pragma once
// A guesser beside the load: threads that log in with wrong passwords, on codes of their
// own, as fast as the servers answer, while one thread logs in for real again and again and
// times it. A guesser must not slow or refuse anyone else's login.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace zid::load {

struct AttackResult {
  std::vector<double> loginMicros;  // the real logins, each
  long wrong = 0;                   // wrong logins answered
  long busy = 0;                    // wrong logins answered busy or failed otherwise
  std::vector<std::string> realFailures;
};

class Attack {
 public:
  // Starts `threads` guessers and the real logins (as `employee`) against `addresses`.
  Attack(std::vector<std::string> addresses, int threads, std::string employee);
  ~Attack();
  Attack(const Attack&) = delete;
  Attack& operator=(const Attack&) = delete;
  // Stops every thread and returns what they saw.
  AttackResult Stop();

 private:
  void Guess(int index);
  void LogIn();

  const std::vector<std::string> addresses_;
  const std::string employee_;
  std::atomic<bool> stop_{false};
  std::atomic<long> wrong_{0}, busy_{0};
  AttackResult result_;
  std::vector<std::thread> threads_;
};

}  // namespace zid::load
