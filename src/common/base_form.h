#pragma once
// TFrmBase: the borderless base window of the module's business windows. It fills its
// host panel; PanelMain carries all content and is sized by the host (message 1026).
// Closing it tells the host's main window (message 1028) and frees it. A window is given the
// module's host context when it is made and reaches it through Context().

#include <string>

#include "common/host_context.h"
#include "platform/basic_controls.h"
#include "platform/form.h"

namespace zid {

inline constexpr unsigned WM_USER = 0x400;
inline constexpr unsigned kMsgResizePanel = WM_USER + 2;   // 1026: wParam height, lParam width
inline constexpr unsigned kMsgWindowClosed = WM_USER + 4;  // 1028
inline constexpr unsigned kMsgClose = 0x0010;
inline constexpr unsigned kMsgUserExit = WM_USER + 6;  // 1030: the host's user leaves

class TFrmBase : public Form {
 public:
  explicit TFrmBase(HostContext& context, std::string name = "FrmBase");

  Panel* PanelMain;

  // The module's host context: the coordinator, the operator, the server's dates.
  HostContext& Context() const { return context_; }

 protected:
  // Close handling; windows that save their state on close override it and call this last.
  virtual void FormClose(CloseAction& action);
  // What the window does when the host's user leaves (1030): windows with an exit command
  // run it (it may ask, and stay); by default the window closes.
  virtual void ExitCommand() { Close(); }

 private:
  HostContext& context_;
};

}  // namespace zid
