// A process that stores, replaces, executes and deletes bills is killed (SIGKILL) at random
// moments, again and again: the database must come through every kill intact.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "churn.h"

namespace zid::test {
namespace {

class CrashSafetyTest : public BillTest {};
ZID_ON_BOTH_BACKENDS(CrashSafetyTest);

TEST_P(CrashSafetyTest, KillsAtRandomMomentsLeaveEveryBillWholeOrAbsent) {
  constexpr int kKills = 120;
  constexpr int kSlotsPerRun = 60;
  const std::string log = (dir_ / "churn.log").string();
  const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  ASSERT_GE(fd, 0);
  coor_ = {};  // the children open the file themselves

  std::mt19937 random(20240301);  // the same moments are aimed at every run
  std::uniform_int_distribution<int> delay(1, 40);
  int kills = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int run = 0; run < kKills; ++run) {
    // The child says when its coordinator is open and when each round is done: the kill aims
    // at its work, however long opening takes on a busy machine, and every fourth run lets
    // one round finish first, so that some bills are stored however slow each one is.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(ready[0]);
      ComPtr<ICoorDisp> coor = OpenCoordinator(Db());
      const char byte = 1;
      if (::write(ready[1], &byte, 1) != 1) ::_exit(2);
      for (int slot = run * kSlotsPerRun; slot < (run + 1) * kSlotsPerRun; ++slot) {
        churn::Round(*coor, slot, fd);
        if (::write(ready[1], &byte, 1) != 1) ::_exit(2);
      }
      ::_exit(0);  // every slot done before the kill: a slow kill, not a failure
    }
    ::close(ready[1]);
    char byte = 0;
    const bool opened = ::read(ready[0], &byte, 1) == 1;
    EXPECT_TRUE(opened) << "run " << run << ": the child could not open the database";
    if (opened && run % 4 == 0) {
      EXPECT_EQ(::read(ready[0], &byte, 1), 1) << "run " << run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(ready[0]);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++kills;
  }
  ::close(fd);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(kills, 100);

  churn::Logged logged;
  churn::ReadLog(log, logged);
  EXPECT_TRUE(logged.refusals.empty()) << logged.refusals.front();
  const int bills = churn::CheckSurvived(Db(), logged);
  EXPECT_GT(bills, 0);
  // And the database still takes bills, numbered after every one given before.
  coor_ = OpenCoordinator(Db());
  std::string message;
  Variant reply;
  ASSERT_TRUE(churn::Call2(*coor_, CallProc2Code::StoreNewBill, std::string(churn::kYm) + "\t3",
                           churn::SlotBill(99999), &reply, message))
      << message;
  for (const auto& [no, slot] : logged.stored) EXPECT_GT(reply.AsText(), no);
  std::cout << kills << " kills in "
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms; "
            << logged.stored.size() << " bills stored, " << logged.executed.size() << " executed, "
            << logged.deleted.size() << " deleted, " << bills << " left\n";
}

}  // namespace
}  // namespace zid::test
