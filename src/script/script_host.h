#pragma once
// What the runner is to the module: its host application. A main window that counts the
// close notifications, the panels the module's windows fill, and the scripted user
// interfaces handed over in them. It lives for the whole run: a module window that does
// not close keeps pointers to its panel and user interface.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "script/module_library.h"
#include "script/runner_ui.h"
#include "zid/host_api.h"

namespace zid::script {

class ScriptHost {
 public:
  // `library` may be null: opening a window then fails with a message.
  explicit ScriptHost(const ModuleLibrary* library);
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  const ModuleLibrary* Library() const { return library_; }
  ZidHostWindow* MainWindow() { return &mainWindow_; }
  static constexpr ZidWindowHandle kAppHandle = 0x5C00;
  static constexpr int kPanelWidth = 1024;
  static constexpr int kPanelHeight = 700;

  RunnerUi& NewUi();
  ZidHostPanel& NewPanel(RunnerUi& ui);
  // How many times a module window said it closed.
  int ClosedNotifications() const { return closed_; }
  // Runs the module's pending work (through any panel that got the module's pump).
  void Pump();

 private:
  static intptr_t Receive(void* receiver, unsigned msg, intptr_t wParam, intptr_t lParam);

  const ModuleLibrary* library_;
  ZidHostWindow mainWindow_;
  std::deque<ZidHostPanel> panels_;
  std::vector<std::unique_ptr<RunnerUi>> uis_;
  void (*pump_)() = nullptr;
  int closed_ = 0;
};

}  // namespace zid::script
