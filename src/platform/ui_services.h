#pragma once
// UiServices: how the module talks to its user. The Qt backend implements it for real;
// ScriptedUi (scripted_ui.h) records and answers for tests and scenario runs.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"

namespace zid {

class Form;
class Report;

// Opaque window identity: 0 is "no window". Form models hand out their own.
using WindowHandle = std::uintptr_t;

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, Custom };
// `None` is the answer of a box closed without a button (Esc, the close box).
enum class MsgAnswer { None, Ok, Cancel, Yes, No, Retry, Abort, Ignore, All };

// A button of a box with custom buttons (the flat boxes): its caption and its answer.
// A button whose answer is None does not close the box.
struct MsgButton {
  std::string caption;
  MsgAnswer answer = MsgAnswer::Ok;
  bool operator==(const MsgButton&) const = default;
};

struct MessageBoxRequest {
  WindowHandle owner = 0;
  std::string text;
  std::string caption;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
  // Flat style (the module's own boxes): custom buttons left to right, colours, and the
  // answers of Enter and Esc, which do not depend on the buttons shown.
  bool flat = false;
  std::vector<MsgButton> customButtons = {};
  Color backColor = clDefault;
  Color borderColor = clDefault;
  MsgAnswer enterAnswer = MsgAnswer::None;
  MsgAnswer escapeAnswer = MsgAnswer::None;
  // Standard boxes: the button Enter presses (None: the first). A question whose "是"
  // destroys something makes "否" its default, so a habitual Enter keeps the work.
  MsgAnswer defaultAnswer = MsgAnswer::None;
};
// The answers Enter and Esc give a box: a flat box's own; on a standard box Enter presses
// the default button and Esc the button that cancels (No, Cancel, or a lone OK).
MsgAnswer EnterAnswer(const MessageBoxRequest& request);
MsgAnswer EscapeAnswer(const MessageBoxRequest& request);

// One line of text asked for (the flat input box).
struct InputRequest {
  WindowHandle owner = 0;
  std::string caption;
  std::string prompt;
  std::string value;  // initial text; the answer on confirmation
  char32_t passwordChar = 0;
  int maxLength = 255;  // GBK bytes
  std::string okCaption = "确认(&O)";
  std::string cancelCaption = "放弃(&C)";
  Color backColor = clDefault;
  Color borderColor = clDefault;
};

// A text picked from a list (the flat choice box). Style 0: list only; 1: free typing
// allowed, but only a listed item is returned.
struct ChoiceRequest {
  WindowHandle owner = 0;
  std::string caption;
  std::string prompt;
  std::vector<std::string> items;
  int style = 0;
  std::string chosen;  // the answer on confirmation
  std::string okCaption = "确认(&O)";
  std::string cancelCaption = "放弃(&C)";
  Color backColor = clDefault;
  Color borderColor = clDefault;
};

struct FileDialogRequest {
  WindowHandle owner = 0;
  std::string title;
  std::string filter;      // "文本文档 [*.txt]|*.txt"
  std::string defaultExt;  // "txt"
  std::string initialDir;
  std::string fileName;  // proposed name; the chosen path on OK
};

// How far the work behind a busy window has got: `done` of `total` steps, and the module's
// own words for it ("已处理商品 3 / 20").
struct ProgressReport {
  std::string text;
  int done = 0;
  int total = 0;
};

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// What became of a report sent to the printer. The caller tells the user in its own words.
enum class PrintResult { Printed, NoPrinter, Failed };

class UiServices {
 public:
  virtual ~UiServices() = default;
  virtual MsgAnswer ShowMessage(const MessageBoxRequest& request) = 0;
  // Runs `form` modally until its modal result is set or it is closed, and returns the
  // result the run ended with (mrNone when the form only closed). Form::ShowModal calls it.
  virtual int RunModal(Form& form) = 0;
  // True and the value filled in when the user confirmed.
  virtual bool InputText(InputRequest& request) = 0;
  virtual bool ChooseItem(ChoiceRequest& request) = 0;
  virtual bool OpenFile(FileDialogRequest& request) = 0;
  virtual bool SaveFile(FileDialogRequest& request) = 0;
  // The width in pixels of `text` drawn in `font` (a canvas's text width). Without a
  // display: half the character height per byte of the text's GBK form, which is what a
  // fixed-pitch CJK font gives ("a" in 9-point 宋体 is 6 pixels).
  virtual int TextWidth(const Font& font, std::string_view text);
  // Dispatches what is pending (posted tasks, and the toolkit's events for a real UI).
  virtual void ProcessMessages();
  // Processes messages while `condition` holds. Returns false when it gave up waiting
  // (nothing left that could change the condition).
  virtual bool WaitWhile(const std::function<bool()>& condition);
  // A form was shown modelessly (Form::Show). A real user interface puts it on screen and
  // follows its changes until it is released (Prop::Closed) or destroyed
  // (Form::SubscribeDestroyed).
  virtual void FormShown(Form& form);
  // Prints a report (report.h) on the default printer, without a printer dialog. Without a
  // display: NoPrinter.
  virtual PrintResult PrintReport(const Report& report);
  // Shows a report in a modal preview window from which the user zooms, sets the page up,
  // prints, and saves it as PDF or as a spreadsheet. Without a display: nothing.
  virtual void PreviewReport(const Report& report, WindowHandle owner);
  // The busy window `form` shows how far its work has got, and is painted at once. The work
  // blocks the thread and nothing else is dispatched meanwhile, so no command of the window
  // can start in the middle of it. Without a display: nothing.
  virtual void ShowProgress(Form& form, const ProgressReport& progress);
  // The user pressed a key that was refused (a letter in a digits-only cell): a short sound,
  // so the refusal is not silent. Without a display: nothing.
  virtual void Beep();
  // The room a window may take on the user's screen (the work area), in pixels. Without a
  // display: 1024 x 768.
  virtual ScreenSize ScreenArea();
  // The text on the clipboard (a block copied from a spreadsheet: tab-separated lines).
  // Without a display: empty.
  virtual std::string ClipboardText();
};

// The services the module uses now. Never null: without an installed implementation a
// silent one answers every question "not confirmed" and closes every modal form.
UiServices& Ui();
// Installs `ui` (not owned); nullptr restores the silent default. Returns the previous one.
UiServices* SetUi(UiServices* ui);

// Work to run on the next message dispatch (deferred deletion of closed windows, ...).
void PostTask(std::function<void()> task);
// Runs the posted tasks, also those posted meanwhile. Returns how many ran.
int RunPostedTasks();
// What the module calls to dispatch messages or to wait: its own posted tasks run here as
// well, also when the installed UiServices comes from a host with its own copy of this code.
void PumpMessages();
bool WaitWhile(const std::function<bool()>& condition);

// The module-wide handler for errors that escape a handler into the message loop.
// The default shows the error's text in the standard error box (caption "错误"); a silent
// abort (zid::Abort) is never shown. The busy window installs a handler that drops errors.
using ErrorHandler = std::function<void(const std::exception&)>;
ErrorHandler SetErrorHandler(ErrorHandler handler);  // empty: the default; returns previous
const ErrorHandler& CurrentErrorHandler();
void ReportUncaught(std::exception_ptr error);
// The error now unwinding is dropped when it reaches the message loop (RunGuarded), as
// the handler in force when it was raised wanted: the busy window, freed on the way out,
// calls this so that its command still ends silently. The mark lapses when the current
// guarded action ends.
void DropUnwindingError();
bool TakeDropMark();
// The default handler's behaviour, for handlers that want to fall back on it.
void ShowStandardError(const std::exception& error);

}  // namespace zid
