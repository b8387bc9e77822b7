/*
 * Stops the server on SIGINT or SIGTERM. BlockStopSignals blocks both so that threads started
 * afterwards inherit the mask. A waiter thread then takes the signal with sigwait and calls
 * Shutdown, which lets Wait return.
 */
#include "server/run_until_signal.h"

#include <csignal>
#include <thread>

namespace zid::server {
namespace {

sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

void BlockStopSignals() {
  const sigset_t set = StopSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void ServeUntilSignal(CoordinatorServer& server) {
  std::thread waiter([&server] {
    const sigset_t set = StopSignals();
    int signal = 0;
    sigwait(&set, &signal);
    server.Shutdown();
  });
  server.Wait();
  waiter.join();
}

}  // namespace zid::server
