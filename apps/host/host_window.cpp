/*
 * Hosts a separately loaded module's window inside a Qt main window, talking to it only through
 * the host API's plain structures. OpenModule takes the mode's entry point from the library, fills
 * hostPanel_ with the panel's handle, its size and the Qt user interface, and calls it. The call
 * leaves in hostPanel_ the module's window, a deliver function and a message pump. After that the
 * host reaches the module only by delivering a message (exit, close, resize) and running the pump,
 * and it treats a null moduleWindow as "no window". The module's close notice arrives through
 * Receive and is handled on a later event-loop turn by ModuleClosed.
 */
#include "host_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cstring>

#include "host_setup.h"
#include "module_library.h"
#include "platform/form.h"
#include "qt/form_view.h"
#include "qt/style.h"
#include "start_page.h"

namespace zid {
namespace {

// Small enough for a laptop screen, large enough that the department price grid below the
// goods grid and the detail tabs still shows several lines at the design's sizes.
constexpr QSize kLeastSize(900, 700);
constexpr QSize kFirstSize(1100, 760);

// Host pointers become opaque handles for the module. The application, this window and the panel
// are registered with ui_ against their widgets in the constructor.
WindowHandle HandleOf(const void* p) {
  return reinterpret_cast<WindowHandle>(p);
}

// Length-prefixed copy, truncated to 255 bytes: a 300-byte code sends its first 255.
ZidShortString ShortString(const std::string& text) {
  ZidShortString s{};
  s.length = static_cast<uint8_t>(std::min<size_t>(text.size(), 255));
  std::memcpy(s.text, text.data(), s.length);
  return s;
}

}  // namespace

HostWindow::HostWindow(ModuleLibrary& library, ComPtr<ICoorDisp> coordinator,
                       std::string operatorCode, QString databaseName)
    : library_(library),
      coordinator_(std::move(coordinator)),
      operatorCode_(std::move(operatorCode)),
      databaseName_(std::move(databaseName)),
      panel_(new QWidget(this)),
      startPage_(new StartPage(panel_)),
      status_(new QLabel(this)) {
  setWindowTitle("限时限量定价单 - ZorIzoveDaruz");
  QMenu* pricing = menuBar()->addMenu("限时限量定价单(&P)");
  input_ = pricing->addAction("录入(&I)");
  input_->setShortcut(QKeySequence("Ctrl+N"));
  input_->setStatusTip("新建定价单");
  modi_ = pricing->addAction("修改(&M)");
  modi_->setShortcut(QKeySequence("Ctrl+O"));
  modi_->setStatusTip("浏览、修改未执行的定价单");
  pricing->addSeparator();
  exit_ = pricing->addAction("退出(&X)");
  exit_->setShortcut(QKeySequence("Ctrl+Q"));
  exit_->setStatusTip("退出程序");
  connect(input_, &QAction::triggered, this, [this] { OpenModule("input"); });
  connect(modi_, &QAction::triggered, this, [this] { OpenModule("modi"); });
  connect(exit_, &QAction::triggered, this, &QWidget::close);

  setCentralWidget(panel_);
  panel_->installEventFilter(this);
  startPage_->Describe({input_, modi_}, databaseName_, ToQString(operatorCode_));
  statusBar()->addWidget(status_, 1);
  setMinimumSize(kLeastSize);
  RestorePlace();

  // A plain function pointer plus `this` as receiver, which is why Receive is static.
  hostWindow_ = {HandleOf(this), this, &HostWindow::Receive};
  ui_.RegisterWindow(HandleOf(qApp), this);
  ui_.RegisterWindow(HandleOf(this), this);
  ui_.RegisterWindow(HandleOf(panel_), panel_);
  ShowStatus();
}

HostWindow::~HostWindow() {
  // Closes without asking, so destruction never waits on a question from the module.
  CloseModule();
  SetUi(nullptr);
}

Form* HostWindow::ModuleWindow() const {
  return static_cast<Form*>(hostPanel_.moduleWindow);
}

QWidget* HostWindow::StartPageWidget() const {
  return startPage_;
}

// The same mode only comes forward. The other mode is left first and returns false if the user
// stays. An unknown mode returns false with nothing changed.
bool HostWindow::OpenModule(const std::string& mode) {
  if (ModuleWindow()) {
    if (mode == mode_) {
      BringModuleForward();
      return true;
    }
    if (!LeaveModule()) return false;
  }
  const ZidEntryPoint entry = library_.EntryPoint(mode);
  if (!entry) return false;
  // Cleared so no pointer from an earlier window is read after this entry call.
  hostPanel_ = {};
  hostPanel_.handle = HandleOf(panel_);
  hostPanel_.width = panel_->width();
  hostPanel_.height = panel_->height();
  hostPanel_.uiServices = &ui_;
  const ZidShortString code = ShortString(operatorCode_);
  mode_ = mode;
  startPage_->hide();
  entry(HandleOf(qApp), &hostWindow_, &code, &hostPanel_, coordinator_.Get());
  ui_.AddModulePump(hostPanel_.processMessages);
  ModuleClosed();  // a window that closed itself while opening leaves the start page
  return hostPanel_.moduleWindow != nullptr;
}

// Sends the module's exit message and runs its pump so the module can act. Its window may still be
// there afterwards if it asked and the user stayed.
bool HostWindow::LeaveModule() {
  if (!hostPanel_.moduleWindow || !hostPanel_.deliver) return true;
  hostPanel_.deliver(hostPanel_.moduleWindow, ZID_WM_USER_EXIT, 0, 0);
  if (hostPanel_.processMessages) hostPanel_.processMessages();
  return hostPanel_.moduleWindow == nullptr;
}

// The same as LeaveModule but with the close message, which asks nothing.
bool HostWindow::CloseModule() {
  if (!hostPanel_.moduleWindow || !hostPanel_.deliver) return true;
  hostPanel_.deliver(hostPanel_.moduleWindow, ZID_WM_CLOSE, 0, 0);
  if (hostPanel_.processMessages) hostPanel_.processMessages();
  return hostPanel_.moduleWindow == nullptr;
}

void HostWindow::BringModuleForward() {
  showNormal();
  raise();
  activateWindow();
  if (Form* form = ModuleWindow()) {
    if (FormView* view = ui_.ViewOf(*form)) view->SyncFocus();
  }
}

// Only the window-closed message is handled (returns 1); every other message returns 0.
intptr_t HostWindow::Receive(void* receiver, unsigned msg, intptr_t, intptr_t) {
  if (msg != ZID_WM_WINDOW_CLOSED) return 0;
  auto* self = static_cast<HostWindow*>(receiver);
  // Told while the module is still closing its window: react once it has.
  QTimer::singleShot(0, self, [self] { self->ModuleClosed(); });
  return 1;
}

// Runs the module's pump first so a closing window finishes before moduleWindow is read. The mode
// is cleared only when no window remains.
void HostWindow::ModuleClosed() {
  if (hostPanel_.processMessages) hostPanel_.processMessages();
  if (!hostPanel_.moduleWindow) mode_.clear();
  startPage_->setVisible(!hostPanel_.moduleWindow);
  ShowStatus();
}

void HostWindow::ShowStatus() {
  QString text = QString("数据库: %1    操作员: %2").arg(databaseName_, ToQString(operatorCode_));
  if (!mode_.empty()) text += QString("    窗口: %1").arg(mode_ == "input" ? "录入" : "修改");
  status_->setText(text);
}

// On each panel resize the start page is refitted and the module is told the height, then the
// width. The event always continues to the base filter.
bool HostWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == panel_ && event->type() == QEvent::Resize) {
    startPage_->setGeometry(panel_->rect());
    if (hostPanel_.moduleWindow && hostPanel_.deliver) {
      hostPanel_.deliver(hostPanel_.moduleWindow, ZID_WM_RESIZE_PANEL, panel_->height(),
                         panel_->width());
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void HostWindow::closeEvent(QCloseEvent* event) {
  // The close box and "退出" leave the module's window as its own exit command does.
  if (!LeaveModule()) {
    event->ignore();  // the module's window asked and the user stayed
    return;
  }
  SavePlace();
  event->accept();
}

void HostWindow::RestorePlace() {
  // The first size is applied before restoring, so a missing or unreadable saved geometry leaves
  // 1100×760.
  resize(kFirstSize);
  const QSettings settings(HostSettingsFile(), QSettings::IniFormat);
  restoreGeometry(settings.value("MainWindow/geometry").toByteArray());
}

void HostWindow::SavePlace() const {
  QSettings settings(HostSettingsFile(), QSettings::IniFormat);
  settings.setValue("MainWindow/geometry", saveGeometry());
}

}  // namespace zid
