/*
 * Holds the module-wide state behind the user-interface seam: the installed UiServices (a silent
 * one when none is installed), the queue of posted tasks, the error handler and the drop mark. The
 * UiServices base methods give the behaviour without a display. PumpMessages and WaitWhile run the
 * posted tasks around the installed implementation's own dispatch.
 */
#include "platform/ui_services.h"

#include <deque>
#include <utility>

#include "platform/errors.h"
#include "platform/form.h"
#include "platform/text_width.h"

namespace zid {
namespace {

class SilentUi final : public UiServices {
 public:
  MsgAnswer ShowMessage(const MessageBoxRequest& r) override {
    // Nobody can answer: information boxes count as seen, questions as not confirmed.
    return r.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::None;
  }
  // A modal run ends at once with mrNone, and every dialog reports that the user did not confirm.
  int RunModal(Form&) override { return mrNone; }
  bool InputText(InputRequest&) override { return false; }
  bool ChooseItem(ChoiceRequest&) override { return false; }
  bool OpenFile(FileDialogRequest&) override { return false; }
  bool SaveFile(FileDialogRequest&) override { return false; }
};

SilentUi silentUi;
UiServices* current = &silentUi;
std::deque<std::function<void()>> posted;
ErrorHandler errorHandler;
bool dropUnwinding = false;

}  // namespace

// A 9-point font gives (9*96+36)/72 = 12 pixels, so "a" (width 1) is 1*12/2 = 6 and "中" (width 2)
// is 12. Multiplying before dividing keeps an odd pixel height from losing half a pixel per
// character.
int UiServices::TextWidth(const Font& font, std::string_view text) {
  // A positive height is in points: 96 pixels to 72 points.
  const int pixels = font.height < 0 ? -font.height : (font.height * 96 + 36) / 72;
  return static_cast<int>(GbkWidth(text)) * pixels / 2;
}

void UiServices::ProcessMessages() {
  RunPostedTasks();
}

// Keeps running rounds while tasks run. It gives up when a round runs none and the condition still
// holds.
bool UiServices::WaitWhile(const std::function<bool()>& condition) {
  while (condition()) {
    if (RunPostedTasks() == 0) return !condition();
  }
  return true;
}

void UiServices::FormShown(Form&) {}

PrintResult UiServices::PrintReport(const Report&) {
  return PrintResult::NoPrinter;
}

void UiServices::PreviewReport(const Report&, WindowHandle) {}

void UiServices::ShowProgress(Form&, const ProgressReport&) {}

void UiServices::Beep() {}

ScreenSize UiServices::ScreenArea() {
  return {1024, 768};
}

std::string UiServices::ClipboardText() {
  return {};
}

// Flat and custom boxes use their own answer. Standard boxes use defaultAnswer, otherwise the
// first button: Yes for YesNo and YesNoCancel, Retry for RetryCancel, and Ok for Ok and OkCancel.
MsgAnswer EnterAnswer(const MessageBoxRequest& request) {
  if (request.flat || request.buttons == MsgButtons::Custom) return request.enterAnswer;
  if (request.defaultAnswer != MsgAnswer::None) return request.defaultAnswer;
  switch (request.buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    default: return MsgAnswer::Ok;
  }
}

// A lone OK box answers Ok to Esc; YesNo has no Cancel button, so Esc gives No.
MsgAnswer EscapeAnswer(const MessageBoxRequest& request) {
  if (request.flat || request.buttons == MsgButtons::Custom) return request.escapeAnswer;
  switch (request.buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::YesNo: return MsgAnswer::No;
    default: return MsgAnswer::Cancel;
  }
}

UiServices& Ui() {
  return *current;
}

// Returns null while the silent default is in force, so passing the result back to SetUi restores
// it.
UiServices* SetUi(UiServices* ui) {
  UiServices* prev = current == &silentUi ? nullptr : current;
  current = ui ? ui : &silentUi;
  return prev;
}

void PostTask(std::function<void()> task) {
  posted.push_back(std::move(task));
}

// Each task is moved out and popped before it runs, so a task that posts more work, or runs this
// function again, does not meet itself. RunGuarded keeps a throwing task from stopping the rest.
int RunPostedTasks() {
  int n = 0;
  while (!posted.empty()) {
    auto task = std::move(posted.front());
    posted.pop_front();
    RunGuarded(task);
    ++n;
  }
  return n;
}

// Tasks run again after the dispatch, since events handled there may post new ones.
void PumpMessages() {
  RunPostedTasks();
  Ui().ProcessMessages();
  RunPostedTasks();
}

bool WaitWhile(const std::function<bool()>& condition) {
  return Ui().WaitWhile([&condition] {
    RunPostedTasks();
    return condition();
  });
}

ErrorHandler SetErrorHandler(ErrorHandler handler) {
  ErrorHandler prev = std::move(errorHandler);
  errorHandler = std::move(handler);
  return prev;
}

const ErrorHandler& CurrentErrorHandler() {
  return errorHandler;
}

void DropUnwindingError() {
  dropUnwinding = true;
}

bool TakeDropMark() {
  return std::exchange(dropUnwinding, false);
}

void ShowStandardError(const std::exception& error) {
  Ui().ShowMessage({0, error.what(), "错误", MsgIcon::Error, MsgButtons::Ok});
}

// The exception is rethrown so it can be sorted by type. Exceptions not derived from
// std::exception are reported as a generic Error.
void ReportUncaught(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Abort&) {
    // A silent abort ends its command without a word.
  } catch (const std::exception& e) {
    if (errorHandler) {
      errorHandler(e);
    } else {
      ShowStandardError(e);
    }
  } catch (...) {
    const Error unknown("未知错误！");
    if (errorHandler) {
      errorHandler(unknown);
    } else {
      ShowStandardError(unknown);
    }
  }
}

}  // namespace zid
