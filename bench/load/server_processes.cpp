/*
 * Starts server processes with fork and execv, sends each one's stdout and stderr to its own log
 * file, and learns the address each serves on by polling the first line of that log. Servers are
 * kept in servers_ with their pid. Stop sends a signal and then blocks in waitpid, so no child is
 * left unreaped. KillAndRestart and StopAll set a stopped entry's pid to -1, which Stop skips, so
 * the destructor's StopAll never signals that pid again.
 */
#include "server_processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/errors.h"

namespace zid::load {
namespace {

// The pointers point into the strings of args, so args must outlive the result and stay unchanged;
// the trailing nullptr ends the list, as execv requires.
std::vector<char*> Argv(std::vector<std::string>& args) {
  std::vector<char*> out;
  for (std::string& a : args) out.push_back(a.data());
  out.push_back(nullptr);
  return out;
}

void Stop(pid_t pid, int signal) {
  if (pid <= 0) return;
  kill(pid, signal);
  int status = 0;
  waitpid(pid, &status, 0);
}

}  // namespace

ServerProcesses::~ServerProcesses() {
  StopAll();
}

ServerProcesses::Server ServerProcesses::Spawn(const std::string& listen) {
  // spawned_ counts every spawn, restarts included, so each process gets a fresh log: two starts
  // and one restart write server0.log, server1.log and server2.log.
  const std::string log = logFolder_ + "/server" + std::to_string(spawned_++) + ".log";
  std::vector<std::string> args{program_, "serve", "--listen", listen, "--db", database_};
  // Made before the fork: the child of a process with threads may not allocate.
  std::vector<char*> argv = Argv(args);
  const pid_t pid = fork();
  if (pid < 0) throw Error("fork failed");
  if (pid == 0) {
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) _exit(126);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // Its first line says where it serves: "... 正在 HOST:PORT 上提供服务...".
  const std::string before = "正在 ", after = " 上提供服务";
  // 600 polls 50 ms apart give the child about 30 seconds; the address is the text between the two
  // markers, and a child that exits first is reaped here and its whole log is raised.
  for (int waited = 0; waited < 600; ++waited) {
    std::ifstream in(log);
    std::string line;
    if (std::getline(in, line)) {
      const size_t from = line.find(before), to = line.find(after);
      if (from != std::string::npos && to != std::string::npos && to > from)
        return {pid, line.substr(from + before.size(), to - from - before.size())};
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::stringstream all;
      all << std::ifstream(log).rdbuf();
      throw Error("服务器没有启动：" + all.str());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Stop(pid, SIGKILL);
  throw Error("服务器 30 秒内没有启动，输出见 " + log);
}

std::string ServerProcesses::Start(const std::string& listen) {
  servers_.push_back(Spawn(listen));
  return servers_.back().address;
}

void ServerProcesses::KillAndRestart(size_t i) {
  Stop(servers_[i].pid, SIGKILL);
  // Set before the retries so that, if every Spawn throws, StopAll does not signal the reaped pid
  // again.
  servers_[i].pid = -1;
  // The port may linger a moment after the process.
  for (int attempt = 0;; ++attempt) {
    try {
      servers_[i] = Spawn(servers_[i].address);
      return;
    } catch (const Error&) {
      if (attempt == 50) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
}

void ServerProcesses::StopAll() {
  for (Server& s : servers_) {
    Stop(s.pid, SIGTERM);
    s.pid = -1;
  }
}

void RunProgram(const std::vector<std::string>& argv) {
  std::string command;
  for (const std::string& a : argv) command += "'" + a + "' ";
  command += "2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (!p) throw Error("cannot run " + argv[0]);
  std::string output;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, p)) output.append(buffer, n);
  if (pclose(p) != 0) throw Error(command + " failed: " + output);
}

}  // namespace zid::load
