/*
 * Runs wrong-password logins from several threads against the servers while one more thread logs
 * in correctly and times each success. The constructor starts every thread at once, and each
 * thread loops until stop_ is set. Stop joins them all, then copies the atomic guess counters into
 * result_, whose vectors only the real-login thread fills.
 */
#include "attack.h"

#include <chrono>

#include "coordinator/embedded_coordinator.h"
#include "remote/remote_coordinator.h"

namespace zid::load {

Attack::Attack(std::vector<std::string> addresses, int threads, std::string employee)
    : addresses_(std::move(addresses)), employee_(std::move(employee)) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { Guess(i); });
  threads_.emplace_back([this] { LogIn(); });
}

Attack::~Attack() {
  Stop();
}

AttackResult Attack::Stop() {
  stop_ = true;
  // Joining first is what makes result_ readable here, because the login thread writes it without
  // a lock.
  for (std::thread& t : threads_) t.join();
  threads_.clear();
  result_.wrong = wrong_;
  result_.busy = busy_;
  return result_;
}

void Attack::Guess(int index) {
  // Codes of the demo that the load's clients do not use, and codes that do not exist.
  const std::string code = index % 2 ? "8003" : "70" + std::to_string(10 + index);
  remote::RemoteOptions o;
  // Guessers spread round the addresses: with two addresses, index 3 uses address 1.
  o.address = addresses_[static_cast<size_t>(index) % addresses_.size()];
  o.employee = code;
  o.deadline = std::chrono::seconds(60);
  for (long n = 0; !stop_; ++n) {
    o.password = "guess" + std::to_string(n);
    try {
      remote::RemoteCoordinator::Connect(o);
    } catch (const remote::LoginRefused&) {
      ++wrong_;
    } catch (const std::exception&) {
      ++busy_;
    }
  }
}

void Attack::LogIn() {
  remote::RemoteOptions o;
  o.employee = employee_;
  o.password = demo::Password(employee_);
  for (size_t n = 0; !stop_; ++n) {
    // The real logins take each address in turn.
    o.address = addresses_[n % addresses_.size()];
    const auto start = std::chrono::steady_clock::now();
    try {
      remote::RemoteCoordinator::Connect(o);
      result_.loginMicros.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
              .count());
    } catch (const std::exception& e) {
      result_.realFailures.push_back(e.what());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace zid::load
