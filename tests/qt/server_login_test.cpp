// zid-host against a coordinator server: it logs in as the operator with the password the
// user types (or ZID_PASSWORD gives) and opens the window on the server; a wrong password
// is told in Chinese.

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>

#include "coordinator/embedded_coordinator.h"
#include "login_dialog.h"
#include "qt_fixture.h"
#include "server/server.h"

namespace zid {
namespace {

// No extra members: each test gets only the fresh settings folder and the installed UI.
class ServerLogin : public QtTest {};

TEST_F(ServerLogin, TheDialogAsksForThePasswordHidden) {
  // This queued check runs inside the dialog's modal loop. It checks that the notice shows the
  // message passed in, then types the password.
  QTimer::singleShot(0, qApp, [] {
    auto* dialog = dynamic_cast<LoginDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "登录服务器");
    EXPECT_EQ(dialog->findChild<QLabel*>("notice")->text(), "职员编码或密码不正确");
    EXPECT_EQ(dialog->PasswordEdit()->echoMode(), QLineEdit::Password);
    QTest::keyClicks(dialog->PasswordEdit(), "demo8001");
  });
  // Queued after the check, so the password is typed before 登录 is clicked. The click makes
  // AskPassword return the typed text; 取消 makes it return nullopt.
  AnswerBox("登录");
  EXPECT_EQ(AskPassword("127.0.0.1:50051", "8001", "职员编码或密码不正确"), "demo8001");
  AnswerBox("取消");
  EXPECT_EQ(AskPassword("127.0.0.1:50051", "8001", ""), std::nullopt);
}

TEST_F(ServerLogin, ZidHostOpensTheWindowOnTheServerItLoggedInTo) {
  const std::string db = (dir_ / "served.db").string();
  SeedDemoDatabase(db, {20, "01", "20240115"});
  server::ServeOptions o;
  // Port 0 lets the system pick a free port. server.Address() then gives the real one.
  o.listen = "127.0.0.1:0";
  o.database = db;
  o.limits.loginDelay = std::chrono::milliseconds(10);
  server::CoordinatorServer server(o);
  // The same host run is done twice: the right password must open the window and exit 0; the wrong
  // one must exit 1 and name the address in its Chinese error.
  for (const char* password : {"demo8002", "wrong"}) {
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZID_PASSWORD", password);
    host.setProcessEnvironment(env);
    host.start(ZID_HOST_PROGRAM, {"--server", QString::fromStdString(server.Address()),
                                  "--operator", "8002", "--open", "modi", "--quit-after-open"});
    // Allows up to 60 seconds for login, opening and quitting.
    ASSERT_TRUE(host.waitForFinished(60000));
    const QString out = host.readAllStandardOutput(), err = host.readAllStandardError();
    if (std::string(password) == "wrong") {
      EXPECT_EQ(host.exitCode(), 1);
      EXPECT_TRUE(err.contains("无法登录服务器 " + QString::fromStdString(server.Address()) +
                               "：职员编码或密码不正确"))
          << err.toStdString();
    } else {
      EXPECT_EQ(host.exitCode(), 0) << err.toStdString();
      EXPECT_TRUE(out.contains("opened FrmTenorPricemodi")) << out.toStdString();
    }
  }
}

}  // namespace
}  // namespace zid
