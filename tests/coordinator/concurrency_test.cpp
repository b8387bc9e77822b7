// Four processes store, replace, execute and delete bills on one database at once (no bill
// lost or half-stored, no number given twice); a database kept busy by another writer makes
// a call wait a bounded time and then refuse.

#include <sys/wait.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "churn.h"

namespace zid::test {
namespace {

class ConcurrencyTest : public BillTest {};
ZID_ON_BOTH_BACKENDS(ConcurrencyTest);

TEST_P(ConcurrencyTest, FourProcessesLoseAndDuplicateNoBill) {
  constexpr int kProcesses = 4, kRounds = 50;
  coor_ = {};
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const std::string log = (dir_ / ("churn" + std::to_string(p) + ".log")).string();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      ComPtr<ICoorDisp> coor = OpenCoordinator(Db());
      for (int slot = p * 1000; slot < p * 1000 + kRounds; ++slot) churn::Round(*coor, slot, fd);
      ::_exit(0);
    }
    children.push_back(pid);
  }
  // Bounded: a child still running after a minute has hung.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (const pid_t pid : children) {
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ADD_FAILURE() << "a process did not finish within a minute";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }

  churn::Logged logged;
  for (int p = 0; p < kProcesses; ++p)
    churn::ReadLog((dir_ / ("churn" + std::to_string(p) + ".log")).string(), logged);
  // A refusal can only be the wait for a busy database, in Chinese.
  for (const std::string& r : logged.refusals) EXPECT_EQ(r, coord::kBusyText);
  const int bills = churn::CheckSurvived(Db(), logged);
  // Nothing lost: every bill stored and not deleted is there, nothing else.
  EXPECT_EQ(bills, static_cast<int>(logged.stored.size() - logged.deleted.size()));
  EXPECT_GE(logged.stored.size() + logged.refusals.size(), size_t{kProcesses * kRounds});
  std::cout << kProcesses << " processes: " << logged.stored.size() << " bills stored, "
            << logged.executed.size() << " executed, " << logged.deleted.size() << " deleted, "
            << logged.refusals.size() << " refused as busy\n";
}

TEST_P(ConcurrencyTest, ABusyDatabaseRefusesInChineseAfterABoundedWait) {
  // Another program holds the write lock, or on PostgreSQL the bill number sequence.
  std::unique_ptr<coord::Database> other;
  if (OnPostgres())
    other = std::make_unique<coord::PgDb>(Db());
  else
    other = std::make_unique<coord::SqliteDb>(Db());
  other->Exec(Pick("begin immediate", "begin; lock table tbZidBillSeq in exclusive mode"));
  const auto start = std::chrono::steady_clock::now();
  Variant d1("202402\t3"), d2 = churn::SlotBill(1);
  EXPECT_FALSE(Proc2(CallProc2Code::StoreNewBill, d1, d2));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(Messages(d1), "数据库正被其他操作占用，等待后仍未空闲，请稍后再试");
  EXPECT_GE(waited, std::chrono::milliseconds(OnPostgres() ? coord::kPgLockMilliseconds
                                                           : coord::kBusyMilliseconds));
  other->Exec("rollback");
  EXPECT_FALSE(StoreNew(churn::SlotBill(1), "202402").empty());
}

}  // namespace
}  // namespace zid::test
