/*
 * Shows a framed, always-on-top busy box with an animation and a label, and installs a silent
 * error handler for as long as the box lives. BusyWindow owns one box per command. It publishes
 * the box through FrmHint() and restores the previous pointer when it ends, so nested busy windows
 * unwind in order.
 */
#include "dialogs/hint.h"

#include <exception>
#include <filesystem>
#include <utility>

namespace zid {

TFrmHint::TFrmHint(Form* owner)
    : Form("FrmHint", owner), unwindingAtCreation_(std::uncaught_exceptions()) {
  SetClientSize(332, 87);
  SetStayOnTop(true);
  SetPosition(FormPosition::ScreenCenter);
  SetBorderStyle(BorderStyle::Single);
  SetTitleBar(false);  // a plain framed box

  Animate1 = &Add<Animation>("Animate1");
  Label1 = &Add<Label>("Label1");
  Font f;
  f.height = -14;
  Label1->SetFont(f);
  Label1->SetCaption("正在统计，请稍候...");

  std::error_code ec;
  if (std::filesystem::exists(std::string(kBusyAnimationFile), ec)) {
    Animate1->SetFileName(std::string(kBusyAnimationFile));
    Animate1->SetBounds({32, 2, 80, 50});
    Label1->SetBounds({93, 69, 0, 0});
  } else {
    Animate1->SetCommon(CommonAnimation::FindFolder);
    Animate1->SetBounds({16, 20, 80, 50});
    Label1->SetBounds({116, 40, 0, 0});
  }
  Animate1->SetActive(true);
  previous_ = SetErrorHandler([](const std::exception&) {});
}

TFrmHint::~TFrmHint() {
  // A count above the one taken at creation means an error is leaving through this destruction.
  if (std::uncaught_exceptions() > unwindingAtCreation_) DropUnwindingError();
  SetErrorHandler(std::move(previous_));
}

TFrmHint*& FrmHint() {
  static TFrmHint* current = nullptr;
  return current;
}

BusyWindow::BusyWindow(Form* owner, std::string text)
    : window_(std::make_unique<TFrmHint>(owner)), previous_(FrmHint()) {
  FrmHint() = window_.get();
  window_->SetText(std::move(text));
  Show();
}

BusyWindow::~BusyWindow() {
  // This runs before the members are destroyed, so the reference moves back before the box is
  // freed.
  FrmHint() = previous_;
}

void BusyWindow::Show() {
  window_->Show();
  PumpMessages();  // painted at once: the caller's work blocks the thread
}

void BusyWindow::Progress(int done, int total, std::string_view format) {
  // Gives the whole percent done, using a long long product so large done values cannot overflow.
  // Example: done 3 of total 7 gives 42; a total of 0 or less counts as 100.
  const int step = total > 0 ? static_cast<int>(static_cast<long long>(done) * 100 / total) : 100;
  // With the same format, skips redrawing when done is unchanged, or when the percent is unchanged
  // and this is not the last step.
  if (format == lastFormat_ && (done == lastDone_ || (step == lastStep_ && done != total))) return;
  lastFormat_ = format;
  lastStep_ = step;
  lastDone_ = done;
  std::string text(format);
  for (const auto& [mark, value] : {std::pair{"%n", done}, std::pair{"%N", total}}) {
    const size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
  }
  Ui().ShowProgress(*window_, {std::move(text), done, total});
}

}  // namespace zid
