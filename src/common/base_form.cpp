/*
 * Builds the borderless, client-aligned base window with one font set on both the form and
 * PanelMain, then installs a message handler that answers the host's resize (1026), close and
 * user-exit (1030) messages. Closing runs through FormClose, which tells the host's main window
 * with 1028 before the form is freed.
 */
#include "common/base_form.h"

namespace zid {

// The module's message values must equal the host API's macros, or host and module would mean
// different messages; a mismatch stops the build.
static_assert(kMsgClose == ZID_WM_CLOSE && kMsgResizePanel == ZID_WM_RESIZE_PANEL &&
              kMsgWindowClosed == ZID_WM_WINDOW_CLOSED && kMsgUserExit == ZID_WM_USER_EXIT);

TFrmBase::TFrmBase(HostContext& context, std::string name)
    : Form(std::move(name)), context_(context) {
  SetBorderStyle(BorderStyle::None);
  SetAlign(Align::Client);
  Font f;
  f.name = "宋体";
  f.height = -12;
  f.charset = kGb2312Charset;
  SetFont(f);
  PanelMain = &Add<Panel>("PanelMain");
  PanelMain->SetBevelOuter(Bevel::None);
  PanelMain->SetFont(f);

  // Dialogs and message boxes of the library now belong to the host application.
  context_.applicationHandle = context_.hostAppHandle;

  OnMessage = [this](Form&, unsigned msg, std::intptr_t wParam, std::intptr_t lParam) {
    if (msg == kMsgResizePanel) {
      // Position stays as it is; width comes from lParam and height from wParam, e.g. wParam 600
      // and lParam 800 give an 800-wide, 600-high panel.
      PanelMain->SetBounds({PanelMain->Left(), PanelMain->Top(), static_cast<int>(lParam),
                            static_cast<int>(wParam)});
      return true;
    }
    if (msg == kMsgClose) {
      Close();
      return true;
    }
    if (msg == kMsgUserExit) {
      // ExitCommand is virtual, so a derived window's own exit command runs here; the base one
      // just closes.
      RunGuarded([this] { ExitCommand(); });
      return true;
    }
    return false;
  };
  OnClose = [this](Form&, CloseAction& action) { FormClose(action); };
}

void TFrmBase::FormClose(CloseAction& action) {
  // The host is told only when a main window with a sendMessage callback is set; otherwise closing
  // notifies nobody.
  if (ZidHostWindow* host = context_.hostMainWindow; host && host->sendMessage) {
    host->sendMessage(host->receiver, kMsgWindowClosed, 0, 0);
  }
  // Free makes the form library destroy the window once it has closed.
  action = CloseAction::Free;
}

}  // namespace zid
