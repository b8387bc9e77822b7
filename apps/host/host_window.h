#pragma once
// The host's main window: a pricing menu ("限时限量定价单" with "录入" and "修改") and a
// central panel in which the module's window lives. It passes the module its application
// handle, itself, the operator code, the panel (with the Qt user interface) and the
// coordinator; it tells the module when the panel changes size (1026) and hears when the
// module's window closes (1028).

#include <QMainWindow>
#include <string>

#include "platform/coor_disp.h"
#include "platform/dispatch.h"
#include "qt/qt_ui.h"
#include "zid/host_api.h"

class QAction;
class QLabel;

namespace zid {

class ModuleLibrary;

class HostWindow : public QMainWindow {
 public:
  HostWindow(ModuleLibrary& library, ComPtr<ICoorDisp> coordinator, std::string operatorCode,
             QString databaseName);
  ~HostWindow() override;

  // Opens the module's window in `mode` ("input" or "modi"), closing the one open first.
  // False when the module opened none (or the open one would not close).
  bool OpenModule(const std::string& mode);
  // Asks the module's window to close (it may ask the user first); true when none is left.
  bool CloseModule();
  // The module's window in the panel, or null.
  Form* ModuleWindow() const;
  QWidget* Panel() const { return panel_; }
  QtUi& Ui() { return ui_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static intptr_t Receive(void* receiver, unsigned msg, intptr_t wParam, intptr_t lParam);
  void ModuleClosed();
  void ShowStatus();

  ModuleLibrary& library_;
  ComPtr<ICoorDisp> coordinator_;
  std::string operatorCode_;
  QString databaseName_;
  QtUi ui_;
  QWidget* panel_;
  QLabel* status_;
  ZidHostWindow hostWindow_{};
  ZidHostPanel hostPanel_{};
  std::string mode_;
};

}  // namespace zid
