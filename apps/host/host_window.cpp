#include "host_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cstring>

#include "module_library.h"
#include "platform/form.h"
#include "qt/style.h"

namespace zid {
namespace {

WindowHandle HandleOf(const void* p) {
  return reinterpret_cast<WindowHandle>(p);
}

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
      status_(new QLabel(this)) {
  setWindowTitle("ZorIzoveDaruz");
  QMenu* pricing = menuBar()->addMenu("限时限量定价单");
  QAction* input = pricing->addAction("录入");
  QAction* modi = pricing->addAction("修改");
  pricing->addSeparator();
  QAction* quit = pricing->addAction("退出");
  connect(input, &QAction::triggered, this, [this] { OpenModule("input"); });
  connect(modi, &QAction::triggered, this, [this] { OpenModule("modi"); });
  connect(quit, &QAction::triggered, this, &QWidget::close);

  setCentralWidget(panel_);
  panel_->installEventFilter(this);
  statusBar()->addWidget(status_, 1);

  hostWindow_ = {HandleOf(this), this, &HostWindow::Receive};
  ui_.RegisterWindow(HandleOf(qApp), this);
  ui_.RegisterWindow(HandleOf(this), this);
  ui_.RegisterWindow(HandleOf(panel_), panel_);
  ShowStatus();
}

HostWindow::~HostWindow() {
  CloseModule();
  SetUi(nullptr);
}

Form* HostWindow::ModuleWindow() const {
  return static_cast<Form*>(hostPanel_.moduleWindow);
}

bool HostWindow::OpenModule(const std::string& mode) {
  if (!CloseModule()) return false;
  const ZidEntryPoint entry = library_.EntryPoint(mode);
  if (!entry) return false;
  hostPanel_ = {};
  hostPanel_.handle = HandleOf(panel_);
  hostPanel_.width = panel_->width();
  hostPanel_.height = panel_->height();
  hostPanel_.uiServices = &ui_;
  const ZidShortString code = ShortString(operatorCode_);
  mode_ = mode;
  entry(HandleOf(qApp), &hostWindow_, &code, &hostPanel_, coordinator_.Get());
  ui_.AddModulePump(hostPanel_.processMessages);
  if (!hostPanel_.moduleWindow) mode_.clear();
  ShowStatus();
  return hostPanel_.moduleWindow != nullptr;
}

bool HostWindow::CloseModule() {
  if (!hostPanel_.moduleWindow || !hostPanel_.deliver) return true;
  hostPanel_.deliver(hostPanel_.moduleWindow, ZID_WM_CLOSE, 0, 0);
  if (hostPanel_.processMessages) hostPanel_.processMessages();
  return hostPanel_.moduleWindow == nullptr;
}

intptr_t HostWindow::Receive(void* receiver, unsigned msg, intptr_t, intptr_t) {
  if (msg != ZID_WM_WINDOW_CLOSED) return 0;
  auto* self = static_cast<HostWindow*>(receiver);
  // Told while the module is still closing its window: react once it has.
  QTimer::singleShot(0, self, [self] { self->ModuleClosed(); });
  return 1;
}

void HostWindow::ModuleClosed() {
  if (hostPanel_.processMessages) hostPanel_.processMessages();
  if (!hostPanel_.moduleWindow) mode_.clear();
  ShowStatus();
}

void HostWindow::ShowStatus() {
  QString text = QString("数据库: %1    操作员: %2").arg(databaseName_, ToQString(operatorCode_));
  if (!mode_.empty()) text += QString("    窗口: %1").arg(mode_ == "input" ? "录入" : "修改");
  status_->setText(text);
}

bool HostWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == panel_ && event->type() == QEvent::Resize && hostPanel_.moduleWindow &&
      hostPanel_.deliver) {
    hostPanel_.deliver(hostPanel_.moduleWindow, ZID_WM_RESIZE_PANEL, panel_->height(),
                       panel_->width());
  }
  return QMainWindow::eventFilter(watched, event);
}

void HostWindow::closeEvent(QCloseEvent* event) {
  if (CloseModule()) {
    event->accept();
  } else {
    event->ignore();  // the module's window asked and the user stayed
  }
}

}  // namespace zid
