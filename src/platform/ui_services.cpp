#include "platform/ui_services.h"

namespace zid {
namespace {

class SilentUi final : public UiServices {
 public:
  MsgAnswer ShowMessage(const MessageBoxRequest& r) override {
    // Nobody can answer: information boxes count as seen, questions as not confirmed.
    return r.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::None;
  }
};

SilentUi silentUi;
UiServices* current = &silentUi;

}  // namespace

UiServices& Ui() {
  return *current;
}

UiServices* SetUi(UiServices* ui) {
  UiServices* prev = current == &silentUi ? nullptr : current;
  current = ui ? ui : &silentUi;
  return prev;
}

}  // namespace zid
