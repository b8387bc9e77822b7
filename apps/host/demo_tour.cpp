#include "demo_tour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <vector>

#include "host_window.h"
#include "platform/form.h"
#include "platform/string_grid.h"
#include "qt/form_view.h"
#include "qt/qt_ui.h"

namespace zid {
namespace {

void Settle(int ms = 150) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class Tour {
 public:
  Tour(HostWindow& host, const QString& folder) : host_(host), dir_(folder) {}

  void Save(QWidget* w, const QString& name) {
    if (!w) return;
    const QString path = dir_.absoluteFilePath(name);
    if (w->grab().save(path)) shots << path;
  }
  // The widget of a control of the module's window.
  QWidget* WidgetOf(const char* name) {
    Form* form = host_.ModuleWindow();
    if (!form) return nullptr;
    FormView* view = host_.Ui().ViewOf(*form);
    Component* c = form->FindComponent(name);
    Binding* b = view && c ? view->BindingOf(c) : nullptr;
    return b ? b->Widget() : nullptr;
  }
  // Runs `action`; a box or dialog it shows modally is saved as `shot` and answered with
  // the button whose caption starts with `answer` (closed when there is none). An action
  // that shows nothing leaves nothing behind for the next step.
  void Step(const std::function<void()>& action, const QString& shot, const QString& answer) {
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, qApp, [this, shot, answer] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box) return;
      // Trees show their first level, as a user would open them before choosing.
      for (auto* tree : box->findChildren<QTreeView*>()) tree->expandToDepth(0);
      Settle(100);
      Save(box, shot);
      for (auto* b : box->findChildren<QAbstractButton*>()) {
        if (!answer.isEmpty() && b->text().startsWith(answer) && b->isVisible()) {
          b->click();
          return;
        }
      }
      box->close();
      // A box without a close box takes Esc, as its user would press it.
      QTimer::singleShot(300, qApp, [] {
        if (QWidget* still = QApplication::activeModalWidget()) {
          QWidget* target = still->focusWidget() ? still->focusWidget() : still;
          QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
        }
      });
    });
    timer.start(400);
    action();
    timer.stop();
    Settle();
  }
  // Keys as the user presses them: to the module window's focused control (the form
  // itself when none is).
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {},
             int settle = 100) {
    // A box a key shows unexpectedly is closed, so the tour goes on rather than waits.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    guard.start(2000);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      Form* form = host_.ModuleWindow();
      FormView* view = form ? host_.Ui().ViewOf(*form) : nullptr;
      if (!view) return;
      Binding* b = form->ActiveControl() ? view->BindingOf(form->ActiveControl()) : nullptr;
      QKeyEvent e(type, key, modifiers, text);
      QCoreApplication::sendEvent(b ? b->FocusWidget() : view->Window(), &e);
    }
    Settle(settle);
  }
  // Digits and points typed one by one.
  void Type(const QString& text) {
    for (QChar c : text) {
      const auto key =
          c == '.' ? Qt::Key_Period : static_cast<Qt::Key>(Qt::Key_0 + (c.unicode() - '0'));
      Press(key, {}, QString(c), 20);
    }
  }
  // Arrow keys on the focused grid until its cell (col, row) is current.
  void ToCell(const char* grid, int col, int row) {
    Form* form = host_.ModuleWindow();
    auto* g = form ? dynamic_cast<StringGrid*>(form->FindComponent(grid)) : nullptr;
    for (int guard = 0; g && g->Row() != row && guard < 60; ++guard)
      Press(g->Row() < row ? Qt::Key_Down : Qt::Key_Up, {}, {}, 20);
    for (int guard = 0; g && g->Col() != col && guard < 60; ++guard)
      Press(g->Col() < col ? Qt::Key_Right : Qt::Key_Left, {}, {}, 20);
  }
  void Click(const char* control, const QString& shot, const QString& answer) {
    Step(
        [this, control] {
          if (auto* b = qobject_cast<QAbstractButton*>(WidgetOf(control))) b->click();
        },
        shot, answer);
  }

  // Runs `action`, which shows boxes or dialogs one after the other: each is saved as its
  // step's shot (when named) and then has the buttons whose captions start with the step's
  // answers clicked, in order.
  struct Modal {
    QString shot;
    QStringList answers;
  };
  void Modals(const std::function<void()>& action, const std::vector<Modal>& steps) {
    QTimer timer;
    timer.setInterval(400);
    size_t next = 0;
    QWidget* last = nullptr;
    QObject::connect(&timer, &QTimer::timeout, qApp, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box || box == last || next >= steps.size()) return;
      last = box;
      const Modal& step = steps[next++];
      Settle(100);
      if (!step.shot.isEmpty()) Save(box, step.shot);
      for (const QString& answer : step.answers) {
        for (auto* b : box->findChildren<QAbstractButton*>()) {
          if (b->text().startsWith(answer) && b->isVisible()) {
            b->click();
            break;
          }
        }
      }
    });
    timer.start();
    action();
    timer.stop();
    Settle();
  }

  QStringList shots;

 private:
  HostWindow& host_;
  QDir dir_;
};

}  // namespace

QStringList RunDemoTour(HostWindow& host, const QString& folder) {
  QDir().mkpath(folder);
  Tour tour(host, folder);
  // A report preview, whenever a step opens one, is pictured with its first page and closed.
  host.Ui().SetReportPreviewHook([&tour](QWidget& preview) {
    Settle();
    tour.Save(&preview, "08-report-preview.png");
    preview.close();
  });
  struct Unhook {
    QtUi& ui;
    ~Unhook() { ui.SetReportPreviewHook(nullptr); }
  } unhook{host.Ui()};
  host.resize(1100, 760);  // the pictures' size, whatever the user's last one was
  Settle();
  tour.Save(&host, "00-start-page.png");
  if (!host.OpenModule("modi")) return {};
  Settle(300);
  tour.Save(&host, "01-main-modi.png");
  // The goods grid takes the keys: the entry row, then one line up. Without a window manager
  // nobody gives the host back the focus the busy window of the load took.
  QApplication::setActiveWindow(&host);
  tour.Press(Qt::Key_1, Qt::ControlModifier);
  tour.Press(Qt::Key_Up);
  tour.Save(tour.WidgetOf("PnlInput"), "09-current-row.png");
  tour.Click("btnbm", "02-departments.png", "×");
  tour.Click("ToolButton2", "03-query-conditions.png", "退");
  tour.Click("btnExit", "04-message-box.png", "否");
  tour.Click("btnhand", "07-shortcut-help.png", "");
  tour.Click("btnbillno", "10-bill-chooser.png", "取");
  tour.Click("tbnsp", "", "");
  tour.Save(&host, "11-goods-tree.png");
  tour.Click("tbnsp", "", "");
  // Executing the bill shown: its policies found rows; the first tab is previewed, then the
  // execution is cancelled.
  tour.Modals(
      [&tour] {
        if (auto* b = qobject_cast<QAbstractButton*>(tour.WidgetOf("btnExeBill"))) b->click();
      },
      {{"", {"是"}}, {"14-policy-dialog.png", {"预", "取"}}});
  // The host's close box asks as the window's own exit command does; "否" stays.
  tour.Step([&host] { host.close(); }, "12-leave-question.png", "否");
  // Qt's own file dialog, in Chinese, with the text files first.
  tour.Step(
      [&host, &folder] {
        FileDialogRequest request;
        request.filter = "文本文档 [*.txt]|*.txt";
        request.initialDir = folder.toStdString();  // the pictures' folder, nothing private
        host.Ui().OpenFile(request);
      },
      "13-file-dialog.png", "取消");
  host.CloseModule();
  Settle();
  // A new bill starts with the adjustment type.
  tour.Step([&host] { host.OpenModule("input"); }, "05-adjustment.png", "确");
  Settle(300);
  tour.Save(&host, "06-main-input.png");
  // A clerk enters three goods by code (the entry row's code cell, left with Right) and
  // prices each in its first two departments: the special supply price with tax and the
  // limited price; then goes back to the second goods.
  QApplication::setActiveWindow(&host);
  struct Priced {
    const char* code;
    const char* supply[2];
    const char* limited[2];
  };
  for (const Priced& p : {Priced{"01010001", {"2.60", "2.65"}, {"3.50", "3.60"}},
                          Priced{"01020001", {"4.20", "4.30"}, {"5.80", "5.90"}},
                          Priced{"01030001", {"1.90", "1.95"}, {"2.80", "2.70"}}}) {
    tour.Press(Qt::Key_1, Qt::ControlModifier);
    tour.Press(Qt::Key_Left);
    tour.Type(p.code);
    tour.Press(Qt::Key_Right);
    tour.Press(Qt::Key_2, Qt::ControlModifier);
    for (int line = 0; line < 2; ++line) {
      tour.ToCell("acg_bm", 23, 2 + line);  // the supply price with tax
      tour.Type(p.supply[line]);
      tour.ToCell("acg_bm", 32, 2 + line);  // the limited price
      tour.Type(p.limited[line]);
    }
    tour.Press(Qt::Key_Left);
  }
  tour.Press(Qt::Key_1, Qt::ControlModifier);
  tour.Press(Qt::Key_Up);
  tour.Press(Qt::Key_Up);
  Settle(300);
  tour.Save(&host, "15-priced-bill.png");
  // Far right among the prices, the store each line is for stays in view.
  tour.Press(Qt::Key_2, Qt::ControlModifier);
  tour.ToCell("acg_bm", 34, 3);
  Settle(300);
  tour.Save(&host, "16-department-grid-scrolled.png");
  host.CloseModule();
  Settle();
  return tour.shots;
}

}  // namespace zid
