// The database connections of a server break (a restart, pg_terminate_backend, the network):
// each is noticed and opened again, the call that found it broken is refused with the
// connection's message (never "wrong password"), and the clients carry on.

#include <gtest/gtest.h>

#include <unistd.h>

#include "coordinator/pg_db.h"
#include "proto/wire.h"
#include "served_fixture.h"

namespace zid::test {
namespace {

class ReconnectTest : public ServedTest {
 protected:
  // The cluster's superuser on this test's database.
  std::string AdminUrl() const {
    std::string url = Db();
    url.replace(url.find("user=zid"), 8, "user=postgres");
    return url;
  }
  // Ends every backend of this test's server (other tests share the cluster) and waits
  // until they are gone; how many there were.
  int TerminateServerBackends() {
    coord::PgDb admin(AdminUrl());
    coord::Statement s = admin.Prepare(
        "select count(*) filter (where pg_terminate_backend(pid, 10000)) from pg_stat_activity "
        "where application_name=?");
    s.Bind(1, app_);
    return s.Step() ? static_cast<int>(s.Int(0)) : 0;
  }
  // A call made again after at most one refusal, which must name the connection.
  template <class Fn>
  void CarriesOn(const char* what, Fn&& call) {
    std::string first = call();
    if (!first.empty()) {
      EXPECT_NE(first.find("连接"), std::string::npos) << what << ": " << first;
    }
    EXPECT_EQ(call(), "") << what;
  }

  const std::string app_ = "zid_reconnect_" + std::to_string(::getpid());
};
INSTANTIATE_TEST_SUITE_P(Postgres, ReconnectTest, ::testing::Values(Backend::kPostgres),
                         BackendName);

TEST_P(ReconnectTest, EveryConnectionOfTheServerIsOpenedAgainAfterItsBackendWasTerminated) {
  server::ServeOptions o = Options();
  o.database = Db() + "&application_name=" + app_;
  Serve("8001", o);
  auto remote = [&] { return static_cast<remote::RemoteCoordinator*>(coor_.Get()); };
  // Every kind of connection in use: the services', the reader's, the prices', the logins'.
  ASSERT_FALSE(StoreNew(BillArray("8001", {"01010001"}, {{"01010001", "0001"}})).empty());
  EXPECT_EQ(Scalar("select count(*) from tbbmda where f_bmbm='0001'"), "1");
  EXPECT_NO_THROW(remote()->Price("01010001", "0001", "20240115", "1000"));

  for (int round = 0; round < 2; ++round) {
    EXPECT_GE(TerminateServerBackends(), 3) << "round " << round;
    CarriesOn("query", [&] {
      std::vector<Variant> args{Variant("select count(*) from tbspda"), Variant()};
      return Call(dispid::QueryData, args) ? "" : Messages(args[1]);
    });
    CarriesOn("store", [&] {
      Variant d1("202401\t3"), d2 = BillArray("8001", {"01010002"}, {{"01010002", "0002"}});
      return Proc2(CallProc2Code::StoreNewBill, d1, d2) ? "" : Messages(d1);
    });
    CarriesOn("price", [&]() -> std::string {
      try {
        remote()->Price("01010001", "0001", "20240115", "1000");
        return "";
      } catch (const std::exception& e) {
        return e.what();
      }
    });
    CarriesOn("login", [&]() -> std::string {
      try {
        remote::RemoteCoordinator::Connect(Login("8002"));
        return "";
      } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()), wire::kLoginRefusedText);
        return e.what();
      }
    });
  }
  // A login that met a broken connection counted as no failure: the right one gets in at once.
  EXPECT_NO_THROW(remote::RemoteCoordinator::Connect(Login("8003")));
}

}  // namespace
}  // namespace zid::test
