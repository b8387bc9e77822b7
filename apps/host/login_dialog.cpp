/*
 * A modal password prompt for signing in to a server. It shows the server and employee as fixed
 * labels, an optional word-wrapped notice above them, and a masked password field that starts with
 * focus. AskPassword runs it and returns the typed text as a UTF-8 std::string, or nothing when
 * the dialog is cancelled or closed. Accepting an empty field returns an empty string.
 */
#include "login_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zid {

LoginDialog::LoginDialog(const QString& server, const QString& employee, const QString& notice,
                         QWidget* parent)
    : QDialog(parent), password_(new QLineEdit(this)) {
  setWindowTitle("登录服务器");
  password_->setEchoMode(QLineEdit::Password);
  auto* form = new QFormLayout;
  form->addRow("服务器：", new QLabel(server, this));
  form->addRow("职员：", new QLabel(employee, this));
  form->addRow("密码：", password_);
  auto* buttons = new QDialogButtonBox(this);
  // As the default button, it accepts when Enter is pressed in the password field.
  buttons->addButton("登录", QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton("取消", QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  if (!notice.isEmpty()) {
    auto* label = new QLabel(notice, this);
    label->setObjectName("notice");
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  layout->addLayout(form);
  layout->addWidget(buttons);
  password_->setFocus();
}

QString LoginDialog::Password() const {
  return password_->text();
}

std::optional<std::string> AskPassword(const QString& server, const QString& employee,
                                       const QString& notice) {
  LoginDialog dialog(server, employee, notice);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Password().toStdString();
}

}  // namespace zid
