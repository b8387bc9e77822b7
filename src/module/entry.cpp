/*
 * Opens module windows inside host panels and keeps each one in a static list together with the
 * panel it fills. OpenTenorPrice stores the host context, creates the window under RunGuarded,
 * registers it, hooks the panel's delivery and message-pump callbacks, and shows the window. A
 * window's OnRelease posts a task that later finds it in the list, unhooks its panel and destroys
 * it. DeliverToWindow forwards host messages only to listed windows that are not released.
 */
#include "module/entry.h"

#include <algorithm>

#include "common/host_context.h"
#include "platform/coor_disp.h"

namespace zid {
namespace {

struct OpenWindow {
  std::unique_ptr<TFrmBase> window;
  ZidHostPanel* panel;
};

std::vector<OpenWindow>& Windows() {
  static std::vector<OpenWindow> windows;
  return windows;
}

intptr_t DeliverToWindow(void* receiver, unsigned msg, intptr_t wParam, intptr_t lParam) {
  for (auto& w : Windows()) {
    // A receiver that is not listed, or that is already released, gets 0.
    if (w.window.get() == receiver && !w.window->Released()) {
      return w.window->SendMessage(msg, wParam, lParam) ? 1 : 0;
    }
  }
  return 0;
}

void ProcessModuleMessages() {
  PumpMessages();
}

void Detach(OpenWindow& w) {
  // The panel is unhooked only while it still points at this window, so a panel taken over by a
  // newer window keeps its hooks.
  if (w.panel && w.panel->moduleWindow == w.window.get()) {
    w.panel->moduleWindow = nullptr;
    w.panel->deliver = nullptr;
  }
}

// A released window is freed later, outside the handler that closed it.
void FreeReleased(Form* window) {
  auto& list = Windows();
  const auto it = std::find_if(list.begin(), list.end(),
                               [&](const OpenWindow& w) { return w.window.get() == window; });
  if (it == list.end()) return;
  Detach(*it);
  // The window is destroyed when doomed leaves scope, after its entry has left the list.
  auto doomed = std::move(it->window);
  list.erase(it);
}

std::string OperatorText(const ZidShortString* code) {
  // A null code gives an empty string, and the text is taken by its length field.
  if (!code) return {};
  return std::string(code->text, code->length);
}

}  // namespace

TFrmBase* OpenTenorPrice(std::string_view mode, ZidWindowHandle hostAppHandle,
                         ZidHostWindow* hostMainWindow, const ZidShortString* operatorCode,
                         ZidHostPanel* parent, ZidCoorDisp* coordinator) {
  // The call's own reference keeps the coordinator alive while the window is created.
  const ComPtr<ICoorDisp> callRef(coordinator);
  std::string code = OperatorText(operatorCode);
  const std::string modeText(mode);

  if (parent && parent->uiServices) SetUi(parent->uiServices);
  HostContext& host = Host();
  host.hostAppHandle = hostAppHandle;
  host.applicationHandle = 0;
  host.hostMainWindow = hostMainWindow;
  host.coordinator = callRef;
  host.operatorCode = std::move(code);

  std::unique_ptr<TFrmBase> window;
  RunGuarded([&] { window = CreateTenorPriceWindow(modeText); });
  // When creation threw or failed, nothing is registered and the panel stays untouched, although
  // the host context set above remains.
  if (!window) return nullptr;

  TFrmBase* w = window.get();
  w->SetName("FrmTenorPrice" + modeText);
  // Freeing is posted rather than done inline, because the release handler runs inside the
  // window's own code.
  w->OnRelease = [](Form& f) { PostTask([&f] { FreeReleased(&f); }); };
  Windows().push_back({std::move(window), parent});
  if (parent) {
    w->SetParentWindow(parent->handle);
    w->SetBounds({0, 0, parent->width, parent->height});
    w->PanelMain->SetBounds({0, 0, parent->width, parent->height});
    parent->moduleWindow = w;
    parent->deliver = &DeliverToWindow;
    parent->processMessages = &ProcessModuleMessages;
  }
  RunGuarded([&] { w->Show(); });
  // A window released during Show stays listed until its posted task frees it, but the caller gets
  // null.
  return w->Released() ? nullptr : w;
}

std::vector<TFrmBase*> OpenWindows() {
  std::vector<TFrmBase*> out;
  for (auto& w : Windows()) {
    if (!w.window->Released()) out.push_back(w.window.get());
  }
  return out;
}

void CloseAllWindows() {
  // The windows are destroyed when list leaves scope, after Windows() is already empty, so no
  // delivery reaches them meanwhile.
  auto list = std::move(Windows());
  Windows().clear();
  for (auto& w : list) Detach(w);
}

}  // namespace zid
