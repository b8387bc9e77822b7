#include "server/login_guard.h"

#include <algorithm>
#include <iterator>
#include <thread>

namespace zid::server {
namespace {

// Records nobody used for this long are dropped, so guessed codes cannot fill the memory.
constexpr std::chrono::minutes kForgetAfter{15};
// How long an attempt waits for another attempt on its code to end (a till and a desk of the
// same clerk starting together) before it is answered busy.
constexpr std::chrono::seconds kWaitForTurn{10};

}  // namespace

std::string LoginGuard::PeerAddress(std::string_view peer) {
  // ipv4:1.2.3.4:port, ipv6:[::1]:port, unix:path
  if (peer.starts_with("ipv6:[")) {
    const size_t close = peer.find(']');
    return std::string(peer.substr(0, close == std::string_view::npos ? peer.size() : close + 1));
  }
  if (peer.starts_with("ipv4:")) {
    const size_t colon = peer.rfind(':');
    return std::string(peer.substr(0, colon > 4 ? colon : peer.size()));
  }
  return std::string(peer);
}

LoginGuard::Turn::Turn(LoginGuard& guard, std::string peer, std::string employee)
    : guard_(guard), peer_(std::move(peer)), employee_(std::move(employee)) {
  std::unique_lock lock(guard_.mutex_);
  guard_.Forget(Clock::now());
  Record& from = guard_.peers_[peer_];
  if (from.running >= guard_.perPeer_) return;
  ++from.running;  // waiting for the code's turn counts: waiters hold server threads too
  const auto free = [&] { return guard_.codes_[employee_].running == 0; };
  if (!guard_.turnEnded_.wait_for(lock, kWaitForTurn, free)) {
    --guard_.peers_[peer_].running;
    return;
  }
  guard_.codes_[employee_].running = 1;
  admitted_ = true;
}

LoginGuard::Turn::~Turn() {
  if (!admitted_) return;
  std::lock_guard lock(guard_.mutex_);
  const auto now = Clock::now();
  Record& code = guard_.codes_[employee_];
  code.running = 0;
  code.last = now;
  Record& from = guard_.peers_[peer_];
  --from.running;
  from.last = now;
  guard_.turnEnded_.notify_all();
}

void LoginGuard::Turn::Succeeded() {
  std::lock_guard lock(guard_.mutex_);
  guard_.codes_[employee_].failures = 0;
}

std::chrono::milliseconds LoginGuard::Turn::FailureDelay() const {
  std::lock_guard lock(guard_.mutex_);
  return guard_.Delay(std::max(guard_.codes_[employee_].failures, guard_.peers_[peer_].failures) +
                      1);
}

void LoginGuard::Turn::Failed() {
  std::chrono::milliseconds delay;
  {
    std::lock_guard lock(guard_.mutex_);
    const int code = ++guard_.codes_[employee_].failures;
    const int from = ++guard_.peers_[peer_].failures;
    delay = guard_.Delay(std::max(code, from));
  }
  std::this_thread::sleep_for(delay);
}

std::chrono::milliseconds LoginGuard::Delay(int failures) const {
  const int doublings = std::clamp(failures - 1, 0, 15);
  return std::min(firstDelay_ * (1 << doublings), maxDelay_);
}

void LoginGuard::Forget(Clock::time_point now) {
  for (auto* records : {&codes_, &peers_})
    std::erase_if(*records, [&](const auto& e) {
      return e.second.running == 0 && now - e.second.last > kForgetAfter;
    });
}

}  // namespace zid::server
