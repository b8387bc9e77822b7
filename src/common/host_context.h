#pragma once
// The module's host context: set by every entry call (the first four) and by every window
// creation (the other three). Module-wide, not per window: the entry points fill Host() and
// hand it to the window they make, which reaches it through TFrmBase::Context().

#include <string>

#include "platform/coor_disp.h"
#include "platform/dispatch.h"
#include "platform/ui_services.h"
#include "zid/host_api.h"

namespace zid {

struct HostContext {
  WindowHandle hostAppHandle = 0;
  ZidHostWindow* hostMainWindow = nullptr;
  std::string operatorCode;
  ComPtr<ICoorDisp> coordinator;
  std::string operatorName;
  std::string currentYm;    // "YYYYMM"
  std::string currentDate;  // "YYYYMMDD"
  // The window the library's dialogs and message boxes belong to: 0 between windows,
  // hostAppHandle once a window has been created.
  WindowHandle applicationHandle = 0;
};

HostContext& Host();

}  // namespace zid
