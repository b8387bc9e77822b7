// The connection: a server that cannot be reached, goes away or comes back, is busy or slow
// gives a clear Chinese text instead of an answer; TLS from certificate files, and plain text
// only on this machine's loopback.

#include <atomic>
#include <cstdlib>
#include <thread>

#include <gmock/gmock.h>

#include "proto/wire.h"
#include "served_fixture.h"

namespace zid::test {
namespace {

// Counting to n in SQL: about a second for ten million on the build machine.
std::string SlowQuery(int n) {
  return "with recursive c(x) as (select 1 union all select x+1 from c where x<" +
         std::to_string(n) + ") select count(*) from c";
}

class ConnectionTest : public ServedTest {
 protected:
  // GetCurDate's answer, or its refusal text.
  std::string Today(ICoorDisp& coor) {
    std::vector<Variant> args{Variant()};
    return coor.Invoke(dispid::GetCurDate, args).AsBool() ? args[0].AsText() : Messages(args[0]);
  }
  std::string Slow(ICoorDisp& coor, int n) {
    std::vector<Variant> args{Variant(SlowQuery(n)), Variant()};
    return coor.Invoke(dispid::QueryData, args).AsBool() ? "answered" : Messages(args[1]);
  }
};
ZID_ON_SQLITE(ConnectionTest);

TEST_P(ConnectionTest, AServerThatCannotBeReachedIsSaidSo) {
  remote::RemoteOptions o;
  o.address = "127.0.0.1:1";
  o.employee = "8001";
  o.password = demo::Password("8001");
  try {
    remote::RemoteCoordinator::Connect(o);
    FAIL() << "connected";
  } catch (const remote::LoginRefused&) {
    FAIL() << "taken for a refused login";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(),
                ::testing::StartsWith("无法连接服务器 127.0.0.1:1，请检查网络和服务器是否已启动"));
  }
}

TEST_P(ConnectionTest, AfterTheServerWentAwayTheClientCarriesOnOnceItIsBack) {
  StartServer(Options());
  remote::RemoteOptions o = Login("8001");
  o.keepPassword = true;  // the new server process knows no session of the old one
  ComPtr<ICoorDisp> client = remote::RemoteCoordinator::Connect(o);
  const std::string address = server_->Address();
  server_.reset();
  EXPECT_THAT(Today(*client), ::testing::StartsWith("无法连接服务器 " + address));

  server::ServeOptions again = Options();
  again.listen = address;
  StartServer(again);
  std::string today;
  for (int i = 0; i < 100 && today != kToday; ++i) {
    today = Today(*client);
    if (today != kToday) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(today, kToday);
}

TEST_P(ConnectionTest, ABusyOrSlowServerIsSaidSo) {
  server::ServeOptions o = Options();
  o.limits.maxCalls = 1;
  StartServer(o);
  ComPtr<ICoorDisp> first = remote::RemoteCoordinator::Connect(Login("8001")),
                    second = remote::RemoteCoordinator::Connect(Login("8002"));
  // The second client's calls hold the one slot for moments too, so the slow call may itself
  // be refused as busy: it is made again until the second client has seen the refusal.
  std::atomic<bool> seen = false, done = false;
  std::thread slow([&] {
    for (int i = 0; i < 20 && !seen; ++i) Slow(*first, 3000000);
    done = true;
  });
  std::string answer;
  while (!done && answer != wire::kBusyText) answer = Today(*second);
  seen = true;
  slow.join();
  EXPECT_EQ(answer, wire::kBusyText);

  remote::RemoteOptions impatient = Login("8001");
  impatient.deadline = std::chrono::seconds(1);
  ComPtr<ICoorDisp> client = remote::RemoteCoordinator::Connect(impatient);
  const std::string text = Slow(*client, 15000000);
  if (text != "answered") {  // a machine fast enough to count in a second answers
    EXPECT_EQ(text, "服务器 " + server_->Address() +
                        " 在 1 秒内没有应答，操作可能没有完成，请稍后查看结果再试");
  }
}

TEST_P(ConnectionTest, TlsFromCertificateFilesAndPlainTextOnlyOnLoopback) {
  const std::string cert = (dir_ / "cert.pem").string(), key = (dir_ / "key.pem").string();
  const std::string make =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
      "-subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout " +
      key + " -out " + cert + " 2>/dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0);

  server::ServeOptions plain = Options();
  plain.listen = "0.0.0.0:0";
  try {
    StartServer(plain);
    FAIL() << "plain text on every address";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("不加密的连接只能在本机回环地址"));
  }

  server::ServeOptions tls = Options();
  tls.certFile = cert;
  tls.keyFile = key;
  StartServer(tls);
  EXPECT_TRUE(server_->Encrypted());
  EXPECT_THAT(server_->StartMessage(), ::testing::HasSubstr("（TLS 加密）"));
  remote::RemoteOptions trusting = Login("8001");
  trusting.caFile = cert;
  EXPECT_EQ(Today(*remote::RemoteCoordinator::Connect(trusting)), kToday);
  // A loopback client without certificates speaks plain text, which a TLS server refuses.
  EXPECT_THROW(remote::RemoteCoordinator::Connect(Login("8001")), Error);
}

}  // namespace
}  // namespace zid::test
