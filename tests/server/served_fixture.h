#pragma once
// The demo database of a bill test (an SQLite file or a PostgreSQL database) behind a network
// server in this process, and the test's coordinator swapped for a remote one logged in as an
// employee: every helper of the bill tests then goes over gRPC.

#include <memory>
#include <string>

#include "coordinator/bill_fixture.h"
#include "remote/remote_coordinator.h"
#include "server/server.h"

namespace zid::test {

// Runs the tests of a fixture (TEST_P) on SQLite alone: what they show does not depend on
// the storage (the connection, TLS, sessions).
#define ZID_ON_SQLITE(Fixture)                                                                    \
  INSTANTIATE_TEST_SUITE_P(SqliteOnly, Fixture, ::testing::Values(::zid::test::Backend::kSqlite), \
                           ::zid::test::BackendName)

class ServedTest : public BillTest {
 protected:
  void TearDown() override {
    coor_ = {};
    server_.reset();
  }

  server::ServeOptions Options() {
    server::ServeOptions o;
    o.listen = "127.0.0.1:0";
    o.database = Db();
    o.limits.loginDelay = std::chrono::milliseconds(20);
    return o;
  }

  // Starts (or restarts) the server; the coordinator of the test stays as it is.
  void StartServer(const server::ServeOptions& options) {
    server_.reset();
    server_ = std::make_unique<server::CoordinatorServer>(options);
  }

  remote::RemoteOptions Login(const std::string& employee) {
    remote::RemoteOptions o;
    o.address = server_->Address();
    o.employee = employee;
    o.password = demo::Password(employee);
    o.deadline = std::chrono::seconds(20);
    return o;
  }

  // A server with `options` and the test's coordinator a remote one, logged in as `employee`.
  void Serve(const std::string& employee, const server::ServeOptions& options) {
    StartServer(options);
    coor_ = remote::RemoteCoordinator::Connect(Login(employee));
  }
  void Serve(const std::string& employee) { Serve(employee, Options()); }

  std::unique_ptr<server::CoordinatorServer> server_;
};

}  // namespace zid::test
