#include "server/login_guard.h"

#include <algorithm>
#include <iterator>
#include <thread>

namespace zid::server {
namespace {

// Records of codes nobody tried for this long are dropped, so guessed codes cannot fill
// the memory.
constexpr std::chrono::minutes kForgetAfter{15};
// How long an attempt waits for another attempt on its code to end (a till and a desk of the
// same clerk starting together) before it is answered busy.
constexpr std::chrono::seconds kWaitForTurn{10};

}  // namespace

LoginGuard::Turn::Turn(LoginGuard& guard, std::string employee)
    : guard_(guard), employee_(std::move(employee)) {
  std::unique_lock lock(guard_.mutex_);
  guard_.Forget(std::chrono::steady_clock::now());
  if (guard_.running_ >= guard_.concurrent_) return;
  ++guard_.running_;  // waiting for the code's turn counts: waiters hold server threads too
  const auto free = [&] { return !guard_.records_[employee_].busy; };
  if (!guard_.turnEnded_.wait_for(lock, kWaitForTurn, free)) {
    --guard_.running_;
    return;
  }
  guard_.records_[employee_].busy = true;
  admitted_ = true;
}

LoginGuard::Turn::~Turn() {
  if (!admitted_) return;
  std::lock_guard lock(guard_.mutex_);
  --guard_.running_;
  Record& r = guard_.records_[employee_];
  r.busy = false;
  r.last = std::chrono::steady_clock::now();
  guard_.turnEnded_.notify_all();
}

void LoginGuard::Turn::Succeeded() {
  std::lock_guard lock(guard_.mutex_);
  guard_.records_[employee_].failures = 0;
}

void LoginGuard::Turn::Failed() {
  std::chrono::milliseconds delay;
  {
    std::lock_guard lock(guard_.mutex_);
    const int failures = std::min(++guard_.records_[employee_].failures, 16);
    delay = std::min(guard_.firstDelay_ * (1 << (failures - 1)), guard_.maxDelay_);
  }
  std::this_thread::sleep_for(delay);
}

void LoginGuard::Forget(std::chrono::steady_clock::time_point now) {
  std::erase_if(records_, [&](const auto& e) {
    return !e.second.busy && now - e.second.last > kForgetAfter;
  });
}

}  // namespace zid::server
