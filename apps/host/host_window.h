#pragma once
// The host's main window: a pricing menu ("限时限量定价单" with "录入" and "修改") and a
// central panel in which the module's window lives. It passes the module its application
// handle, itself, the operator code, the panel (with the Qt user interface) and the
// coordinator; it tells the module when the panel changes size (1026) and hears when the
// module's window closes (1028). While no module window is open the panel shows a start
// page. The window keeps its size and place in the host's settings file.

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
class StartPage;

class HostWindow : public QMainWindow {
 public:
  HostWindow(ModuleLibrary& library, ComPtr<ICoorDisp> coordinator, std::string operatorCode,
             QString databaseName);
  ~HostWindow() override;

  // Opens the module's window in `mode` ("input" or "modi"). The window of that mode when
  // it is open already comes forward; a window of the other mode is left first as its exit
  // command leaves it. False when the module opened none (or the open one stayed).
  bool OpenModule(const std::string& mode);
  // Leaves the module's window as the user leaves it: its exit command runs (it may ask,
  // and stay). True when no window is left.
  bool LeaveModule();
  // Closes the module's window at once, asking nothing (the panel goes). True when none is
  // left.
  bool CloseModule();
  // The module's window in the panel, or null.
  Form* ModuleWindow() const;
  QWidget* Panel() const { return panel_; }
  QWidget* StartPageWidget() const;
  QtUi& Ui() { return ui_; }
  // The commands of the menu: 录入, 修改, 退出.
  QAction* InputCommand() const { return input_; }
  QAction* ModiCommand() const { return modi_; }
  QAction* ExitCommand() const { return exit_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static intptr_t Receive(void* receiver, unsigned msg, intptr_t wParam, intptr_t lParam);
  void ModuleClosed();
  void ShowStatus();
  void BringModuleForward();
  void RestorePlace();
  void SavePlace() const;

  ModuleLibrary& library_;
  ComPtr<ICoorDisp> coordinator_;
  std::string operatorCode_;
  QString databaseName_;
  QtUi ui_;
  QWidget* panel_;
  StartPage* startPage_;
  QLabel* status_;
  QAction* input_;
  QAction* modi_;
  QAction* exit_;
  ZidHostWindow hostWindow_{};
  ZidHostPanel hostPanel_{};
  std::string mode_;
};

}  // namespace zid
