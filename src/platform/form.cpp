/*
 * Implements the Form model: handle numbering, lookup by name, focus changes, modeless and modal
 * showing, the close sequence and the listener lists. ShowModal sets modal_ and hands control to
 * Ui().RunModal. While the form is modal, Close and SetModalResult only change modalResult_, and
 * ShowModal then runs OnClose and hides the form. On a modeless form Close asks OnCloseQuery, lets
 * OnClose choose to keep, hide or free the form, and Release marks it closed and calls OnRelease.
 */
#include "platform/form.h"

#include <algorithm>

#include "platform/buttons.h"

namespace zid {
namespace {

// The counter is shared by all forms and starts above zero, so the first form gets 0x1004, the
// next 0x1008, and no handle is 0.
WindowHandle NextHandle() {
  static WindowHandle next = 0x1000;
  return next += 4;
}

// Depth first in child order; a button's own children are searched after the button itself, and
// the first usable match wins.
Button* FindDialogButton(Control& root, bool wantDefault) {
  for (auto& c : root.Children()) {
    if (auto* b = dynamic_cast<Button*>(c.get())) {
      if ((wantDefault ? b->IsDefault() : b->IsCancel()) && b->CanAct()) return b;
    }
    if (Button* hit = FindDialogButton(*c, wantDefault)) return hit;
  }
  return nullptr;
}

}  // namespace

Form::Form(std::string name, Form* owner)
    : Control(std::move(name)), handle_(NextHandle()), owner_(owner) {
  form_ = this;
  visible_ = false;  // a form is hidden until shown
}

Form::~Form() {
  // A renderer showing the form lets go of it here (the derived parts are gone already).
  const auto destroyed = std::move(destroyedListeners_);
  for (const auto& l : destroyed) l.second(*this);
  active_ = nullptr;
  allListeners_.clear();
  DestroyChildren();
  components_.clear();
}

Component* Form::FindComponent(std::string_view name) {
  if (Control* c = Find(name)) return c;
  for (auto& c : components_) {
    if (c->Name() == name) return c.get();
  }
  return nullptr;
}

void Form::SetActiveControl(Control* c) {
  // Re-selecting the focused control fires neither OnExit nor OnEnter.
  if (c == active_) return;
  Control* old = active_;
  if (old && old->OnExit) old->OnExit(*old);  // an error here keeps the focus where it was
  active_ = c;
  Notify(Prop::Focus);
  if (c && c->OnEnter) c->OnEnter(*c);
}

void Form::VisibleChanged() {
  // Only a modeless form is reported to FormShown; a modal one is run through RunModal by
  // ShowModal.
  if (Visible() && !modal_) Ui().FormShown(*this);
  Notify(Prop::Shown);
  if (Visible()) {
    if (OnShow) OnShow(*this);
  } else if (OnHide) {
    OnHide(*this);
  }
}

int Form::ShowModal() {
  modal_ = true;
  modalResult_ = mrNone;
  SetVisible(true);
  int result = mrNone;
  try {
    result = Ui().RunModal(*this);
  } catch (...) {
    modal_ = false;
    SetVisible(false);
    throw;
  }
  // Precedence: a result set through SetModalResult, else RunModal's return, else mrCancel; both
  // mrNone gives mrCancel.
  if (modalResult_ == mrNone) modalResult_ = result != mrNone ? result : mrCancel;
  CloseAction action = CloseAction::Hide;
  // The form is hidden afterwards whatever OnClose sets action to.
  if (OnClose) OnClose(*this, action);
  modal_ = false;
  SetVisible(false);
  return modalResult_;
}

void Form::SetModalResult(int r) {
  // OnCloseQuery is asked only for a non-zero result on a modal form; a refusal turns the result
  // into mrNone, which changes nothing when the result was already mrNone.
  if (modal_ && r != mrNone && OnCloseQuery) {
    bool canClose = true;
    OnCloseQuery(*this, canClose);
    if (!canClose) r = mrNone;
  }
  if (r == modalResult_) return;
  modalResult_ = r;
  Notify(Prop::ModalResult);
}

void Form::Close() {
  if (modal_) {
    SetModalResult(mrCancel);
    return;
  }
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(*this, canClose);
  if (!canClose) return;
  CloseAction action = CloseAction::Hide;
  if (OnClose) OnClose(*this, action);
  if (action == CloseAction::None) return;
  SetVisible(false);
  // Free hides and then releases; None has already returned with the form untouched.
  if (action == CloseAction::Free) Release();
}

bool Form::UserClose() {
  // Refused when hidden or when the window shows no close box: no border, no title bar or no
  // title-bar buttons.
  if (!Visible() || borderStyle_ == zid::BorderStyle::None || !titleBar_ || !titleBarButtons_) {
    return false;
  }
  return RunGuarded([this] { Close(); });
}

void Form::Release() {
  if (released_) return;
  released_ = true;
  Notify(Prop::Closed);
  if (OnRelease) OnRelease(*this);
}

bool Form::SendMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) {
  bool handled = false;
  // handled stays false when there is no handler or the handler throws.
  RunGuarded([&] { handled = OnMessage && OnMessage(*this, msg, wParam, lParam); });
  return handled;
}

int Form::SubscribeAll(ChangeListener listener) {
  // Both lists draw on nextListener_, so ids start at 1 and never repeat across the two.
  allListeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

int Form::SubscribeDestroyed(std::function<void(Form&)> listener) {
  destroyedListeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void Form::UnsubscribeDestroyed(int id) {
  std::erase_if(destroyedListeners_, [id](const auto& l) { return l.first == id; });
}

void Form::UnsubscribeAll(int id) {
  std::erase_if(allListeners_, [id](const auto& l) { return l.first == id; });
}

void Form::Broadcast(const Change& change) {
  // A copy is walked so a listener may subscribe or unsubscribe during the call.
  const auto listeners = allListeners_;
  for (const auto& l : listeners) l.second(change);
}

bool Form::DialogKey(KeyCode key) {
  // Enter looks for the default button; any other key looks for the cancel button.
  Button* b = FindDialogButton(*this, key == VK_RETURN);
  if (!b) return false;
  b->Click();
  return true;
}

}  // namespace zid
