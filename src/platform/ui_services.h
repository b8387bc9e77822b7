#pragma once
// UiServices: how the module talks to its user. The Qt backend implements it for real;
// ScriptedUi (scripted_ui.h) records and answers for tests and scenario runs.

#include <cstdint>
#include <string>

namespace zid {

// Opaque window identity: 0 is "no window". Form models hand out their own.
using WindowHandle = std::uintptr_t;

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
// `None` is the answer of a box closed without a button (Esc, the close box).
enum class MsgAnswer { None, Ok, Cancel, Yes, No, Retry };

struct MessageBoxRequest {
  WindowHandle owner = 0;
  std::string text;
  std::string caption;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
};

class UiServices {
 public:
  virtual ~UiServices() = default;
  virtual MsgAnswer ShowMessage(const MessageBoxRequest& request) = 0;
};

// The services the module uses now. Never null: without an installed implementation a
// silent one answers every box with its first button.
UiServices& Ui();
// Installs `ui` (not owned); nullptr restores the silent default. Returns the previous one.
UiServices* SetUi(UiServices* ui);

}  // namespace zid
