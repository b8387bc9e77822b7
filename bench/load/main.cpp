// zid-load: a load run on loopback. Seeds a fresh demo database, starts `zid-coordinator
// serve` processes on it, and lets clients store, replace, execute and delete bills and ask
// prices for a fixed time; optionally kills one server (SIGKILL) halfway and starts it again.
// Then it checks the database against what the clients were told and prints operations per
// second and latencies. Exit 0 when every check holds.
//
//   zid-load --db FILE|postgresql://... [--servers N] [--clients N] [--seconds N] [--kill]
//            [--attack]

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "attack.h"
#include "coordinator/embedded_coordinator.h"
#include "coordinator/testing/test_bills.h"
#include "load_check.h"
#include "load_run.h"
#include "platform/errors.h"
#include "platform/number_text.h"
#include "remote/remote_coordinator.h"
#include "server_processes.h"

namespace {

constexpr const char* kUsage =
    "用法: zid-load --db FILE|postgresql://... [选项]\n"
    "  用演示数据重建数据库，启动服务器进程，让客户端在本机回环地址上保存、修改、执行、\n"
    "  删除单据并查询价格，到时自动停止；然后核对数据库并输出每种操作的次数和耗时。\n"
    "  --db FILE|URI        数据库（会被演示数据覆盖）\n"
    "  --servers N          服务器进程数，默认 2\n"
    "  --clients N          客户端数，默认 16\n"
    "  --seconds N          运行秒数，默认 60\n"
    "  --kill               运行到一半时 kill -9 最后一个服务器进程，再在同一地址上启动它\n"
    "  --attack             同时用 8 个线程以错误的密码反复登录，并记录正常登录的耗时\n"
    "  --coordinator PATH   zid-coordinator 程序\n";

struct Options {
  std::string db, coordinator = ZID_COORDINATOR_PROGRAM;
  int servers = 2, clients = 16, seconds = 60;
  bool kill = false, attack = false;
};

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // value() consumes the next argument, so an option given last without a value throws.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw zid::Error("选项 " + a + " 缺少值");
      return argv[++i];
    };
    if (a == "--db")
      o.db = value();
    else if (a == "--coordinator")
      o.coordinator = value();
    else if (a == "--servers")
      o.servers = zid::ParseInt32(value());
    else if (a == "--clients")
      o.clients = zid::ParseInt32(value());
    else if (a == "--seconds")
      o.seconds = zid::ParseInt32(value());
    else if (a == "--kill")
      o.kill = true;
    else if (a == "--attack")
      o.attack = true;
    else
      throw zid::Error("未知的选项 " + a + "\n" + kUsage);
  }
  if (o.db.empty()) throw zid::Error(std::string("缺少 --db\n") + kUsage);
  // With seconds below 2, the halfway sleep of duration/2 would round down to zero and the midway
  // call would come at once.
  if (o.servers < 1 || o.clients < 1 || o.seconds < 2)
    throw zid::Error("服务器和客户端至少 1 个，运行至少 2 秒");
  return o;
}

double Percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  // The index is p*(n-1) rounded down: for 200 samples, p99 picks index 197 (0.99*199=197.01).
  // nth_element reorders v, and an empty vector gives 0.
  const size_t k = static_cast<size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k];
}

void Report(zid::load::RunResult& r) {
  std::printf("%-8s %9s %8s %6s %9s %9s %9s\n", "op", "done", "refused", "lost", "ops/s", "p50 ms",
              "p99 ms");
  for (zid::load::Op op : zid::load::kOps) {
    // operator[] creates empty stats for an op no call reached, which prints as zeros.
    zid::load::OpStats& s = r.ops[op];
    const double p50 = Percentile(s.micros, 0.5), p99 = Percentile(s.micros, 0.99);
    std::printf("%-8s %9ld %8ld %6ld %9.1f %9.2f %9.2f\n", zid::load::OpName(op), s.done, s.refused,
                s.failed, static_cast<double>(s.done) / r.seconds, p50 / 1000, p99 / 1000);
  }
  const zid::load::Ledger& l = r.ledger;
  std::printf(
      "%.1f s; %zu numbers given, %zu replaced, %zu executed, %zu deleted; "
      "%d stores and %zu other steps lost with the connection\n",
      r.seconds, l.stored.size(), l.replaced.size(), l.executed.size(), l.deleted.size(),
      l.uncertainStores, l.uncertain.size());
  for (const auto& [text, n] : r.refusals) std::printf("refused %ld x: %s\n", n, text.c_str());
}

// A refusal the user can act on: some text, and not only ASCII (our texts are Chinese).
bool ClearText(const std::string& text) {
  // Passes when any byte has its high bit set. An empty or all-ASCII text fails, including the
  // empty refusal Proc2 records when no message came.
  return std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
}

std::vector<std::string> Problems(const Options& o, zid::load::RunResult& r,
                                  const std::string& address) {
  zid::remote::RemoteOptions login;
  login.address = address;
  login.employee = "8001";
  login.password = zid::demo::Password("8001");
  // The checks use a fresh connection of their own, not one of the clients'.
  auto coor = zid::remote::RemoteCoordinator::Connect(login);
  std::vector<std::string> problems = zid::load::CheckDatabase(*coor, r.ledger);
  for (const std::string& f : r.fatal) problems.push_back("客户端中途停止：" + f);
  for (const auto& [text, n] : r.refusals)
    if (!ClearText(text)) problems.push_back("拒绝的理由不清楚：'" + text + "'");
  // With --kill, at least one refusal must carry the outcome-unknown text, and every client must
  // have finished a call after the kill, or a problem is recorded.
  if (o.kill) {
    const bool told = std::any_of(r.refusals.begin(), r.refusals.end(), [](const auto& e) {
      return e.first.find(zid::remote::kOutcomeUnknownText) != std::string::npos;
    });
    if (!told) problems.push_back("服务器被杀掉后，没有客户端得到连接中断的说明");
    for (size_t i = 0; i < r.doneAfterKill.size(); ++i)
      if (r.doneAfterKill[i] == 0)
        problems.push_back("客户端 " + std::to_string(i) + " 在服务器重启后没有完成任何操作");
  }
  // An empty ledger means no store succeeded, which would let the database checks pass with
  // nothing to compare.
  if (r.ledger.stored.empty()) problems.push_back("没有保存任何单据");
  return problems;
}

std::string TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zid-load-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, so pattern becomes the created folder's path.
  if (!::mkdtemp(pattern.data())) throw zid::Error("mkdtemp failed");
  return pattern;
}

int Run(const Options& o) {
  // Seeds the database first, overwriting it, before any server process opens it.
  zid::load::RunProgram(
      {o.coordinator, "demo", "--db", o.db, "--goods", "200", "--today", zid::test::kToday});
  const std::string logs = TempFolder();
  zid::load::ServerProcesses servers(o.coordinator, o.db, logs);
  zid::load::RunOptions run;
  // Each started server gives its address, and both the clients and the guessers spread over these
  // addresses.
  for (int i = 0; i < o.servers; ++i) run.addresses.push_back(servers.Start());
  run.clients = o.clients;
  run.duration = std::chrono::seconds(o.seconds);
  std::cout << o.servers << " 个服务器进程 (" << logs << ")，" << o.clients << " 个客户端，"
            << o.seconds << " 秒，数据库 " << o.db << std::endl;
  zid::load::LoadRun load(run);
  // The guessers attack codes the clients do not use; the real logins are 8002's.
  std::unique_ptr<zid::load::Attack> attack;
  // The attack starts before the load and keeps running until after the load has been reported.
  if (o.attack) attack = std::make_unique<zid::load::Attack>(run.addresses, 8, "8002");
  zid::load::RunResult result =
      load.Run(o.kill ? std::function<void()>([&] { servers.KillAndRestart(servers.Count() - 1); })
                      : std::function<void()>());
  Report(result);
  std::vector<std::string> attackProblems;
  if (attack) {
    zid::load::AttackResult a = attack->Stop();
    std::printf(
        "attack: %ld wrong logins answered, %ld busy or failed; %zu real logins meanwhile, "
        "p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
        a.wrong, a.busy, a.loginMicros.size(), Percentile(a.loginMicros, 0.5) / 1000,
        Percentile(a.loginMicros, 0.99) / 1000, Percentile(a.loginMicros, 1.0) / 1000);
    for (const std::string& f : a.realFailures) attackProblems.push_back("正常登录失败：" + f);
  }
  // The checks run while the servers are still up, through server 0, which --kill restarts only
  // when it is the only server.
  std::vector<std::string> problems = Problems(o, result, servers.Address(0));
  problems.insert(problems.end(), attackProblems.begin(), attackProblems.end());
  servers.StopAll();
  for (const std::string& p : problems) std::cout << "问题：" << p << "\n";
  // On problems the logs folder is left in place; it is removed only when every check holds.
  if (!problems.empty()) return 1;
  std::filesystem::remove_all(logs);
  std::cout << "核对通过：没有丢失或不完整的单据，没有重复的单据号，每个拒绝都有说明\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Exit codes: 0 when every check holds, 1 when problems are found, and 2 for bad options or
    // any failure that escapes Run.
    return Run(Parse(argc, argv));
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
}
