/*
 * Builds the program's modal boxes on Qt widgets. RunMessageBox sends a request either to a flat
 * BoxDialog, drawn in the request's colours with its own buttons, or to a QMessageBox with a fixed
 * button set. The input and choice boxes are always flat BoxDialogs with the OK and Cancel row
 * from AddOkCancel. In flat boxes, Enter and Esc go through BoxDialog's onEnter and onEscape
 * callbacks, so each box sets these before exec(). Every box is laid out, centred on the primary
 * screen, run with exec(), and its answer is read back once exec() returns.
 */
#include "qt/boxes.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "platform/gbk.h"
#include "qt/style.h"

namespace zid {
namespace {

QFont BoxFont() {
  return ToQFont(Font{});  // 宋体, 9 point
}

// Hover and focus both thicken the border from 1 to 2 pixels, so keyboard focus shows without a
// focus rectangle; %2 fills all three border colours.
QString FlatButtonStyle(const QColor& back, const QColor& border) {
  return QString(
             "QPushButton { background: %1; border: 1px solid %2; padding: 3px 10px; }"
             "QPushButton:hover { border: 2px solid %2; }"
             "QPushButton:focus { border: 2px solid %2; }")
      .arg(back.name(), border.name());
}

// A dialog whose Enter and Esc do what the box says, not what QDialog does.
class BoxDialog : public QDialog {
 public:
  BoxDialog(QWidget* parent, const QString& caption, const QColor& back) : QDialog(parent) {
    setWindowTitle(caption);
    SetDialogFrame(*this);
    QPalette p = palette();
    p.setColor(QPalette::Window, back);
    setPalette(p);
    setAutoFillBackground(true);
    setFont(BoxFont());
  }
  // When a callback is unset, its key falls through to QDialog's own handling (the default button
  // for Enter, reject for Esc).
  std::function<void()> onEnter, onEscape;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // Return and the keypad's Enter both count as Enter. A key goes on to QDialog only when its
    // callback is unset, so a set callback fully replaces the default.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && onEnter) {
      onEnter();
    } else if (e->key() == Qt::Key_Escape && onEscape) {
      onEscape();
    } else {
      QDialog::keyPressEvent(e);
    }
  }
};

QPushButton* FlatButton(QWidget* parent, const QString& caption, const QColor& back,
                        const QColor& border) {
  auto* b = new QPushButton(caption, parent);
  b->setFont(ToCaptionFont(Font{}));
  b->setStyleSheet(FlatButtonStyle(back, border));
  b->setCursor(Qt::PointingHandCursor);
  // The minimum width is the caption's width without its '&' mnemonic marks, plus 28 for padding
  // and border, and never below 75. A caption 40 pixels wide gives max(75, 68) = 75; one 60 wide
  // gives 88.
  const int captionWidth = b->fontMetrics().horizontalAdvance(QString(caption).remove('&'));
  b->setMinimumWidth(std::max(75, captionWidth + 8 + 20));
  // With autoDefault off, a focused button does not become the dialog's default, so Enter reaches
  // onEnter instead of clicking it.
  b->setAutoDefault(false);
  return b;
}

// The OK and Cancel row of the flat input and choice boxes; Enter and Esc answer as they do.
void AddOkCancel(BoxDialog& box, QBoxLayout& layout, const std::string& okCaption,
                 const std::string& cancelCaption, const QColor& back, const QColor& border) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = FlatButton(&box, ToQString(okCaption), back, border);
  QPushButton* cancel = FlatButton(&box, ToQString(cancelCaption), back, border);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout.addLayout(buttons);
  QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &box, &QDialog::reject);
  // These lambdas hold the dialog by reference, so they must not outlive it. The callers keep
  // `box` on their stack until exec() has returned.
  box.onEnter = [&box] { box.accept(); };
  box.onEscape = [&box] { box.reject(); };
}

QStyle::StandardPixmap IconPixmap(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Warning: return QStyle::SP_MessageBoxWarning;
    case MsgIcon::Error: return QStyle::SP_MessageBoxCritical;
    case MsgIcon::Question: return QStyle::SP_MessageBoxQuestion;
    default: return QStyle::SP_MessageBoxInformation;
  }
}

// adjustSize() runs first so the centring uses the laid-out size. With no primary screen, the
// widget keeps its position.
void CenterOnScreen(QWidget& w) {
  w.adjustSize();
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    QRect r(QPoint(), w.size());
    r.moveCenter(s->availableGeometry().center());
    w.move(r.topLeft());
  }
}

MsgAnswer RunFlatMessage(QWidget* parent, const MessageBoxRequest& r) {
  const QColor back = ToQColor(r.backColor, QColor(240, 240, 236));
  const QColor border = ToQColor(r.borderColor, QColor(0, 128, 0));
  BoxDialog box(parent, ToQString(r.caption), back);
  MsgAnswer answer = MsgAnswer::None;
  // finish ignores None, so a key or button whose answer is None leaves the box open. Any other
  // answer is stored and accepts the dialog. A close from the title bar rejects without storing
  // anything, so the result stays None.
  const auto finish = [&](MsgAnswer a) {
    if (a == MsgAnswer::None) return;
    answer = a;
    box.accept();
  };
  box.onEnter = [&] { finish(r.enterAnswer); };
  box.onEscape = [&] { finish(r.escapeAnswer); };

  auto* outer = new QVBoxLayout(&box);
  outer->setContentsMargins(16, 16, 16, 12);
  outer->setSpacing(14);
  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  if (r.icon != MsgIcon::None) {
    auto* icon = new QLabel(&box);
    icon->setPixmap(box.style()->standardIcon(IconPixmap(r.icon)).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon);
  }
  auto* text = new QLabel(ToQString(r.text), &box);
  text->setWordWrap(true);
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    // The text wraps at half the primary screen's width, so a long message grows downwards instead
    // of wider than the screen.
    text->setMaximumWidth(s->availableGeometry().width() / 2);
  }
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  row->addWidget(text, 1);
  outer->addLayout(row);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  // Buttons appear in request order between two stretches, which centres the row.
  for (const MsgButton& spec : r.customButtons) {
    QPushButton* b = FlatButton(&box, ToQString(spec.caption), back, border);
    const MsgAnswer a = spec.answer;
    // `a` is copied per button. `finish` is held by reference, which stays valid because the
    // buttons, and their connections, die with `box` before this function returns.
    QObject::connect(b, &QPushButton::clicked, &box, [&finish, a] { finish(a); });
    buttons->addWidget(b);
  }
  buttons->addStretch();
  outer->addLayout(buttons);
  CenterOnScreen(box);
  box.exec();
  return answer;
}

MsgAnswer RunStandardMessage(QWidget* parent, const MessageBoxRequest& r) {
  QMessageBox box(parent);
  SetDialogFrame(box);
  box.setWindowTitle(ToQString(r.caption));
  box.setText(ToQString(r.text));
  box.setFont(BoxFont());
  switch (r.icon) {
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::None: break;
  }
  struct Spec {
    const char* caption;
    QMessageBox::ButtonRole role;
    MsgAnswer answer;
  };
  std::vector<Spec> specs;
  switch (r.buttons) {
    case MsgButtons::OkCancel:
      // Each role tells QMessageBox where to place the button and how the platform treats it.
      specs = {{"确定", QMessageBox::AcceptRole, MsgAnswer::Ok},
               {"取消", QMessageBox::RejectRole, MsgAnswer::Cancel}};
      break;
    case MsgButtons::YesNo:
      specs = {{"是(&Y)", QMessageBox::YesRole, MsgAnswer::Yes},
               {"否(&N)", QMessageBox::NoRole, MsgAnswer::No}};
      break;
    case MsgButtons::YesNoCancel:
      specs = {{"是(&Y)", QMessageBox::YesRole, MsgAnswer::Yes},
               {"否(&N)", QMessageBox::NoRole, MsgAnswer::No},
               {"取消", QMessageBox::RejectRole, MsgAnswer::Cancel}};
      break;
    case MsgButtons::RetryCancel:
      specs = {{"重试(&R)", QMessageBox::AcceptRole, MsgAnswer::Retry},
               {"取消", QMessageBox::RejectRole, MsgAnswer::Cancel}};
      break;
    // Any other button set gets a single button that answers Ok.
    default: specs = {{"确定", QMessageBox::AcceptRole, MsgAnswer::Ok}}; break;
  }
  std::vector<std::pair<QPushButton*, MsgAnswer>> answers;
  for (const Spec& s : specs) {
    QPushButton* b = box.addButton(QString::fromUtf8(s.caption), s.role);
    b->setFont(ToCaptionFont(Font{}));
    answers.emplace_back(b, s.answer);
  }
  // A lone button is made the escape button explicitly, so Esc returns its answer.
  if (specs.size() == 1) box.setEscapeButton(answers.front().first);
  for (const auto& [button, answer] : answers) {
    // The button whose answer matches EnterAnswer(r) becomes the default that Enter presses. If
    // none matches, no default is set here.
    if (answer == EnterAnswer(r)) box.setDefaultButton(static_cast<QPushButton*>(button));
  }
  box.exec();
  // Answers are mapped back by button pointer. If clickedButton() is none of them, the result is
  // None.
  for (const auto& [button, answer] : answers) {
    if (box.clickedButton() == button) return answer;
  }
  return MsgAnswer::None;
}

}  // namespace

MsgAnswer RunMessageBox(QWidget* parent, const MessageBoxRequest& request) {
  // Custom buttons exist only in the flat box, so they force it even when `flat` is false.
  if (request.flat || request.buttons == MsgButtons::Custom) return RunFlatMessage(parent, request);
  return RunStandardMessage(parent, request);
}

bool RunInputBox(QWidget* parent, InputRequest& r) {
  const QColor back = ToQColor(r.backColor, QColor(240, 240, 236));
  const QColor border = ToQColor(r.borderColor, QColor(0, 128, 0));
  BoxDialog box(parent, ToQString(r.caption), back);
  auto* layout = new QVBoxLayout(&box);
  layout->setContentsMargins(12, 10, 12, 10);
  layout->addWidget(new QLabel(ToQString(r.prompt), &box));
  auto* edit = new QLineEdit(ToQString(r.value), &box);
  edit->setStyleSheet(
      QString("QLineEdit { border: 1px solid %1; background: white; padding: 2px; }")
          .arg(border.name()));
  edit->setMinimumWidth(260);
  // Any non-zero passwordChar switches to Qt's password echo mode.
  if (r.passwordChar != 0) edit->setEchoMode(QLineEdit::Password);
  // The limit counts GBK bytes, as the stored texts do.
  QString accepted = edit->text();
  // textEdited fires only for the user's edits, so the setText here does not re-enter. When an
  // edit passes the byte limit, the field reverts to the last text that fitted, and a limit of 0
  // or less means no limit. Example: with a limit of 4 and two double-byte characters already
  // typed, a third brings it to 6 bytes and is undone.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, &accepted, max = r.maxLength] {
    if (max > 0 && GbkLength(ToUtf8(edit->text())) > static_cast<size_t>(max)) {
      edit->setText(accepted);
    } else {
      accepted = edit->text();
    }
  });
  layout->addWidget(edit);
  AddOkCancel(box, *layout, r.okCaption, r.cancelCaption, back, border);
  CenterOnScreen(box);
  edit->setFocus();
  // The zero-delay timer fires inside exec()'s event loop, after the box has been shown.
  QTimer::singleShot(0, edit, [edit] {  // once shown: caret at the end, nothing selected
    edit->deselect();
    edit->end(false);
  });
  // On Cancel, Esc or close, r.value keeps its old contents.
  if (box.exec() != QDialog::Accepted) return false;
  r.value = ToUtf8(edit->text());
  return true;
}

bool RunChoiceBox(QWidget* parent, ChoiceRequest& r) {
  const QColor back = ToQColor(r.backColor, QColor(240, 240, 236));
  const QColor border = ToQColor(r.borderColor, QColor(0, 128, 0));
  BoxDialog box(parent, ToQString(r.caption), back);
  auto* layout = new QVBoxLayout(&box);
  layout->setContentsMargins(12, 10, 12, 10);
  layout->addWidget(new QLabel(ToQString(r.prompt), &box));
  auto* combo = new QComboBox(&box);
  // Only style 1 lets the user type. Other styles pick from the list only.
  combo->setEditable(r.style == 1);
  for (const auto& item : r.items) combo->addItem(ToQString(item));
  // An empty list starts with no current item (index -1).
  combo->setCurrentIndex(r.items.empty() ? -1 : 0);
  combo->setStyleSheet(
      QString("QComboBox { border: 1px solid %1; background: white; padding: 2px; }")
          .arg(border.name()));
  combo->setMinimumWidth(260);
  layout->addWidget(combo);
  AddOkCancel(box, *layout, r.okCaption, r.cancelCaption, back, border);
  CenterOnScreen(box);
  combo->setFocus();
  if (box.exec() != QDialog::Accepted) return false;
  // The listed item chosen; typed text that names no item is not an answer.
  const int index = combo->currentIndex();
  const QString text = combo->currentText();
  // When the current item's text matches the shown text, that item is the answer. Otherwise
  // findText, exact and case-sensitive by default, decides. An unmatched text leaves `chosen`
  // empty while the function still returns true.
  if (index >= 0 && combo->itemText(index) == text) {
    r.chosen = ToUtf8(text);
  } else {
    const int found = combo->findText(text);
    r.chosen = found >= 0 ? ToUtf8(text) : std::string();
  }
  return true;
}

void SetDialogFrame(QWidget& dialog) {
  // These flags replace the default set. setWindowFlags hides a widget that is already visible, so
  // each box calls this before it is shown.
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
}

// '|'-separated fields are taken in name/pattern pairs, and an unpaired last field is dropped.
// Example: "Text|*.txt;*.log|Any|*.*" gives "Text (*.txt *.log);;Any (*.*)", and nothing is
// appended because it ends in (*.*). An empty filter gives an empty string, with no every-file
// entry.
QString ToQtFilter(const std::string& filter) {
  const QStringList parts = ToQString(filter).split('|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    out << QString("%1 (%2)").arg(parts[i], patterns);
  }
  // A file that does not match can still be picked: every file last, in Qt's own words.
  const bool everyFile = std::any_of(out.begin(), out.end(), [](const QString& f) {
    return f.endsWith("(*)") || f.endsWith("(*.*)");
  });
  if (!out.isEmpty() && !everyFile)
    out << QCoreApplication::translate("QFileDialog", "All Files (*)");
  return out.join(";;");
}

}  // namespace zid
