#pragma once
// The password the host asks for when it connects to a coordinator server: at start, and
// again when the server ended the session.

#include <QDialog>
#include <QString>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;

namespace zid {

class LoginDialog : public QDialog {
 public:
  // `notice` says why it asks (empty at the first login).
  LoginDialog(const QString& server, const QString& employee, const QString& notice,
              QWidget* parent = nullptr);
  QLineEdit* PasswordEdit() const { return password_; }
  QString Password() const;

 private:
  QLineEdit* password_;
};

// Shows the dialog modally; nothing when cancelled.
std::optional<std::string> AskPassword(const QString& server, const QString& employee,
                                       const QString& notice);

}  // namespace zid
