/*
 * Logs the host in to a coordinator server as the operator. The password comes from ZID_PASSWORD
 * when that is set; otherwise the login dialog asks for it. After each refused login the dialog
 * asks again, showing the server's refusal text, until the user cancels. The same dialog is also
 * given to the connection, for when the server ends the session later.
 */
#include "server_login.h"

#include <QGuiApplication>

#include "login_dialog.h"
#include "platform/errors.h"
#include "remote/remote_coordinator.h"

namespace zid {

ComPtr<ICoorDisp> ConnectToServer(const QString& address, const QString& employee,
                                  const QString& caFile) {
  remote::RemoteOptions o;
  o.address = address.toStdString();
  o.employee = employee.toStdString();
  o.caFile = caFile.toStdString();
  // When the server ends the session (expired, restarted), the user types the password again.
  o.askPassword = [address, employee](const std::string& why) {
    return AskPassword(address, employee, QString::fromStdString(why));
  };
  const QByteArray given = qgetenv("ZID_PASSWORD");
  // isNull, not isEmpty: a set but empty ZID_PASSWORD is still used. A refusal in that case is not
  // caught here; it goes to the caller.
  if (!given.isNull()) {
    o.password = given.toStdString();
    return remote::RemoteCoordinator::Connect(o);
  }
  if (QGuiApplication::platformName() == "offscreen")
    throw Error("没有显示器，无法询问密码：请用环境变量 ZID_PASSWORD 给出密码");
  QString notice;
  for (;;) {
    const std::optional<std::string> password = AskPassword(address, employee, notice);
    if (!password) return {};
    o.password = *password;
    try {
      return remote::RemoteCoordinator::Connect(o);
    } catch (const remote::LoginRefused& e) {
      notice = QString::fromStdString(e.what());
    }
  }
}

}  // namespace zid
