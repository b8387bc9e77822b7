// Logins: a password checked against its salted hash, failures told one text and slowed,
// passwords set as `zid-coordinator passwd` sets them, sessions that expire and the client's
// ways of logging in again.

#include <atomic>
#include <chrono>
#include <thread>

#include "coordinator/served_coordinator.h"
#include "proto/wire.h"
#include "served_fixture.h"
#include "server/password_hash.h"

namespace zid::test {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Tests here run on SQLite only. Refusal catches LoginRefused alone, so any other error from
// Connect escapes and fails the test instead of being read as a refusal.
class LoginTest : public ServedTest {
 protected:
  // The text a refused login gives, and how long it took.
  std::string Refusal(remote::RemoteOptions o, milliseconds* took = nullptr) {
    // The clock starts before Connect, so the measured time includes the server's wait before it
    // answers the refusal.
    const auto start = Clock::now();
    try {
      remote::RemoteCoordinator::Connect(std::move(o));
      return "logged in";
    } catch (const remote::LoginRefused& e) {
      // Set only on refusal: after a login that got in, *took keeps the caller's value.
      if (took) *took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
      return e.what();
    }
  }

  std::string Today() {
    std::vector<Variant> args{Variant()};
    const bool ok = Call(dispid::GetCurDate, args);
    // The prefix keeps a refusal message from ever equalling a date.
    return ok ? args[0].AsText() : "refused: " + Messages(args[0]);
  }
};
ZID_ON_SQLITE(LoginTest);
// Where the password hashes are read and written: on both backends.
class StoredPasswordTest : public LoginTest {};
ZID_ON_BOTH_BACKENDS(StoredPasswordTest);

TEST_P(LoginTest, WrongPasswordsAndUnknownEmployeesGetOneTextAndEachFailureWaitsLonger) {
  server::ServeOptions o = Options();
  o.limits.loginDelay = milliseconds(50);
  StartServer(o);
  remote::RemoteOptions wrong = Login("8002");
  wrong.password = "demo8001";
  remote::RemoteOptions unknown = Login("7777");
  // The unknown employee and the wrong password get the same text, so the refusal does not tell
  // which employee codes exist.
  EXPECT_EQ(Refusal(unknown), wire::kLoginRefusedText);
  milliseconds first{}, third{};
  EXPECT_EQ(Refusal(wrong, &first), wire::kLoginRefusedText);
  // The second refusal is not checked, but it still counts as a failure and raises the third one's
  // wait.
  Refusal(wrong);
  EXPECT_EQ(Refusal(wrong, &third), wire::kLoginRefusedText);
  EXPECT_GE(first.count(), 50);
  // Only lower bounds are checked: all clients are one loopback peer, so the earlier failure of
  // 7777 may lengthen these waits further.
  EXPECT_GE(third.count(), 200);  // 50, 100, 200 ms

  // The right password still gets in (the guard's own test shows what it clears: here every
  // client is the same loopback peer).
  EXPECT_NO_THROW(remote::RemoteCoordinator::Connect(Login("8002")));
}

TEST_P(LoginTest, LoginsOfOneEmployeeAtOnceTakeTurnsAndAllGetIn) {
  StartServer(Options());
  std::vector<std::thread> tills;
  // Atomic because all six threads increment it; an exception in a thread is reported with
  // ADD_FAILURE and leaves in below 6.
  std::atomic<int> in{0};
  for (int i = 0; i < 6; ++i)
    tills.emplace_back([&] {
      try {
        remote::RemoteCoordinator::Connect(Login("8001"));
        ++in;
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
    });
  for (std::thread& t : tills) t.join();
  EXPECT_EQ(in, 6);
}

TEST_P(StoredPasswordTest, APasswordSetLikePasswdReplacesTheOldOne) {
  ComPtr<ICoorDisp> local = OpenCoordinator(Db());
  IServedCoordinator* served = ServedCoordinator(*local);
  ASSERT_NE(served, nullptr);
  const std::string hash = server::HashPassword("新的密码 2024", server::HashLimits::kLeast);
  EXPECT_TRUE(server::VerifyPassword(hash, "新的密码 2024"));
  EXPECT_FALSE(server::VerifyPassword(hash, "新的密码 2025"));
  // Written straight into the database as passwd writes it; an employee code that is not in the
  // archive throws.
  served->SetPasswordHash("8003", hash);
  EXPECT_THROW(served->SetPasswordHash("7777", hash), Error);

  StartServer(Options());
  EXPECT_EQ(Refusal(Login("8003")), wire::kLoginRefusedText);
  remote::RemoteOptions o = Login("8003");
  o.password = "新的密码 2024";
  EXPECT_EQ(remote::RemoteCoordinator::Connect(o)->EmployeeName(), "王志强");
}

TEST_P(LoginTest, AnExpiredSessionIsRefusedOrLoggedInAgainAsTheClientChose) {
  server::ServeOptions o = Options();
  o.limits.sessionIdle = std::chrono::seconds(1);
  // Sessions expire after one idle second, and the sleep below waits 1.5 s, past that.
  StartServer(o);
  remote::RemoteOptions plain = Login("8001"), keeping = Login("8001"), asking = Login("8001");
  keeping.keepPassword = true;
  std::vector<std::string> asked;
  asking.askPassword = [&](const std::string& why) -> std::optional<std::string> {
    asked.push_back(why);
    // The first answer is wrong, so the client must ask again, this time with the refusal text as
    // the reason.
    if (asked.size() == 1) return std::string("wrong");
    return demo::Password("8001");
  };
  ComPtr<ICoorDisp> clients[] = {remote::RemoteCoordinator::Connect(plain),
                                 remote::RemoteCoordinator::Connect(keeping),
                                 remote::RemoteCoordinator::Connect(asking)};
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  // The plain client is refused with the no-session text; the keeping client logs in again with
  // its kept password, and the asking one gets in after its second answer.
  const char* expected[] = {"refused: 尚未登录服务器，或登录已过期，请重新登录", kToday, kToday};
  for (int i = 0; i < 3; ++i) {
    // Today calls through coor_, so each client is made the test's coordinator in turn.
    coor_ = clients[i];
    EXPECT_EQ(Today(), expected[i]) << i;
  }
  EXPECT_EQ(asked, (std::vector<std::string>{wire::kNoSessionText, wire::kLoginRefusedText}));
}

}  // namespace
}  // namespace zid::test
