/*
 * Stands in for the host application: a main window whose callback counts close notifications,
 * panels with handles four apart, and one scripted interface per scenario, owned here.
 */
#include "script/script_host.h"

namespace zid::script {

ScriptHost::ScriptHost(const ModuleLibrary* library)
    : library_(library), mainWindow_{0x5C01, this, &Receive} {}

intptr_t ScriptHost::Receive(void* receiver, unsigned msg, intptr_t, intptr_t) {
  if (msg == ZID_WM_WINDOW_CLOSED) ++static_cast<ScriptHost*>(receiver)->closed_;
  return 0;
}

RunnerUi& ScriptHost::NewUi() {
  uis_.push_back(std::make_unique<RunnerUi>());
  return *uis_.back();
}

ZidHostPanel& ScriptHost::NewPanel(RunnerUi& ui) {
  // Panels sit in a deque, so references already handed out stay valid as more are added; the
  // first gets 0x5D00, the next 0x5D04.
  const auto handle = static_cast<ZidWindowHandle>(0x5D00 + 4 * panels_.size());
  panels_.push_back(
      ZidHostPanel{handle, kPanelWidth, kPanelHeight, &ui, nullptr, nullptr, nullptr});
  return panels_.back();
}

void ScriptHost::Pump() {
  // The first pump function any panel received is kept for all later calls.
  if (!pump_) {
    for (const auto& p : panels_) {
      if (p.processMessages) pump_ = p.processMessages;
    }
  }
  if (pump_) pump_();
}

}  // namespace zid::script
