// The login guard with given peers and codes (over the network every loopback client is the
// same peer): failures slow their code and their address, never a login of another code from
// another address, which is neither kept waiting nor answered busy.

#include "server/login_guard.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zid::test {
namespace {

using server::LoginGuard;
using std::chrono::milliseconds;

TEST(LoginGuard, FailuresSlowTheirCodeAndTheirPeerOnly) {
  LoginGuard guard(milliseconds(1), milliseconds(40), 4);
  const auto fail = [&](const char* peer, const char* code, int times) {
    for (int i = 0; i < times; ++i) {
      LoginGuard::Turn t(guard, peer, code);
      ASSERT_TRUE(t.Admitted());
      t.Failed();
    }
  };
  const auto next = [&](const char* peer, const char* code) {
    LoginGuard::Turn t(guard, peer, code);
    return t.FailureDelay().count();
  };
  fail("ipv4:10.0.0.9", "8001", 5);  // a guesser at 8001
  const struct {
    const char *peer, *code;
    long delay;
  } cases[] = {
      {"ipv4:10.0.0.9", "8001", 32},  // his sixth guess: 1, 2, 4, 8, 16, 32 ms
      {"ipv4:10.0.0.9", "8002", 32},  // his next code waits as long
      {"ipv4:10.0.0.7", "8001", 32},  // 8001 from elsewhere too
      {"ipv4:10.0.0.7", "8002", 1},   // anyone else is not slowed
  };
  for (const auto& c : cases) EXPECT_EQ(next(c.peer, c.code), c.delay) << c.peer << " " << c.code;

  // A success clears its code's failures; the guesser's address stays slowed.
  {
    LoginGuard::Turn t(guard, "ipv4:10.0.0.7", "8001");
    t.Succeeded();
  }
  EXPECT_EQ(next("ipv4:10.0.0.7", "8001"), 1);
  EXPECT_EQ(next("ipv4:10.0.0.9", "8003"), 32);
  // The longest wait is bounded.
  fail("ipv4:10.0.0.9", "8004", 3);
  EXPECT_EQ(next("ipv4:10.0.0.9", "8004"), 40);
}

TEST(LoginGuard, AGuesserHoldingEveryTurnHeCanGetBlocksNoOtherLogin) {
  LoginGuard guard(milliseconds(1), milliseconds(1000), 4);
  // Four attempts under way from one address, on four codes: a fifth from there is busy.
  std::vector<std::unique_ptr<LoginGuard::Turn>> held;
  for (const char* code : {"8001", "8002", "8003", "8004"}) {
    held.push_back(std::make_unique<LoginGuard::Turn>(guard, "ipv4:10.0.0.9", code));
    EXPECT_TRUE(held.back()->Admitted());
  }
  EXPECT_FALSE(LoginGuard::Turn(guard, "ipv4:10.0.0.9", "8005").Admitted());
  // Every other address gets in at once, on any code not under way.
  for (const char* peer : {"ipv4:10.0.0.7", "ipv6:[::1]", "unix:/run/zid.sock"})
    EXPECT_TRUE(LoginGuard::Turn(guard, peer, "8101").Admitted()) << peer;
  held.clear();
  EXPECT_TRUE(LoginGuard::Turn(guard, "ipv4:10.0.0.9", "8005").Admitted());
}

TEST(LoginGuard, APeerIsItsAddressWithoutThePort) {
  const struct {
    const char *peer, *address;
  } cases[] = {
      {"ipv4:127.0.0.1:50512", "ipv4:127.0.0.1"},
      {"ipv6:[::1]:50512", "ipv6:[::1]"},
      {"ipv6:[fe80::1%eth0]:1", "ipv6:[fe80::1%eth0]"},
      {"unix:/tmp/zid.sock", "unix:/tmp/zid.sock"},
      {"ipv4:", "ipv4:"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LoginGuard::PeerAddress(c.peer), c.address) << c.peer;
}

}  // namespace
}  // namespace zid::test
