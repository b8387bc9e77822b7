#pragma once
// TFrmHint: the busy window shown while a long request blocks the user-interface thread.
// While one exists, errors that escape a handler into the message loop are dropped without
// a message (the error still ends its command); freeing it puts back the handler that was
// in force before. An error that frees it on its way out is dropped as well.

#include <memory>
#include <string>
#include <string_view>

#include "platform/basic_controls.h"
#include "platform/form.h"

namespace zid {

inline constexpr std::string_view kBusyAnimationFile = "Resource/Turtle.avi";

class TFrmHint : public Form {
 public:
  explicit TFrmHint(Form* owner);
  ~TFrmHint() override;

  Animation* Animate1;
  Label* Label1;

  void SetText(std::string text) override { Label1->SetCaption(std::move(text)); }

 private:
  ErrorHandler previous_;
  int unwindingAtCreation_;
};

// The module's reference to the current busy window (null when none).
TFrmHint*& FrmHint();

// A busy window for one command: created with its owner, stored in FrmHint(), given its
// text and shown; freed and the reference cleared when the command ends, also by an error.
class BusyWindow {
 public:
  BusyWindow(Form* owner, std::string text);
  ~BusyWindow();
  BusyWindow(const BusyWindow&) = delete;
  BusyWindow& operator=(const BusyWindow&) = delete;
  TFrmHint& Window() { return *window_; }
  void Hide() { window_->Hide(); }
  void Show();
  // Shows that `done` of `total` steps are through, in the words of `format`, where "%n"
  // stands for done and "%N" for total ("已处理商品 %n / %N"). Shown when the whole percent
  // changes (and at the start and end), so a long loop may call it for every step.
  void Progress(int done, int total, std::string_view format);

 private:
  std::unique_ptr<TFrmHint> window_;
  TFrmHint* previous_;
  std::string lastFormat_;
  int lastStep_ = -1;
  int lastDone_ = -1;
};

}  // namespace zid
