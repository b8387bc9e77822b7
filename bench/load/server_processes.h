#pragma once
// `zid-coordinator serve` processes for the load run: started on free loopback ports, one
// killed with SIGKILL and started again on its address, all stopped at the end (and by the
// destructor on every way out).

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace zid::load {

class ServerProcesses {
 public:
  // Their output goes to serverN.log files in `logFolder`.
  ServerProcesses(std::string program, std::string database, std::string logFolder)
      : program_(std::move(program)),
        database_(std::move(database)),
        logFolder_(std::move(logFolder)) {}
  ~ServerProcesses();

  // Starts one more server; returns its address. Raises Error when it does not start.
  std::string Start(const std::string& listen = "127.0.0.1:0");
  const std::string& Address(size_t i) const { return servers_[i].address; }
  size_t Count() const { return servers_.size(); }
  // kill -9 of server i, then a new process on the same address.
  void KillAndRestart(size_t i);
  void StopAll();

 private:
  struct Server {
    pid_t pid = -1;
    std::string address;
  };
  Server Spawn(const std::string& listen);

  std::string program_, database_, logFolder_;
  std::vector<Server> servers_;
  int spawned_ = 0;
};

// Runs a program to its end; raises Error with its output when it fails.
void RunProgram(const std::vector<std::string>& argv);

}  // namespace zid::load
