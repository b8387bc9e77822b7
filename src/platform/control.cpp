/*
 * Implements the control tree, docking layout, visibility and enabled checks, and the user
 * actions. A parent owns its children; Adopt and RemoveControl set the parent link and pass the
 * owning form down the subtree through AttachTo. Size, visibility and docking changes make the
 * parent run Realign, and the realigning_ flag stops a layout pass from re-entering itself. Each
 * user action first checks CanAct, gives focus through UserFocus where the control can take it,
 * and runs its handlers under RunGuarded. RunKey sends a key through the form's preview, the
 * control's handler, the form's dialog keys and the default behaviour, then as a character.
 */
#include "platform/control.h"

#include <algorithm>

#include "platform/form.h"
#include "platform/ui_services.h"

namespace zid {

bool RunGuarded(const std::function<void()>& action) {
  try {
    action();
    TakeDropMark();
    return true;
  } catch (...) {
    // The error never reaches the caller: it goes to ReportUncaught only when TakeDropMark returns
    // false, and in every case the result is false.
    if (!TakeDropMark()) ReportUncaught(std::current_exception());
    return false;
  }
}

Control::~Control() {
  // Clears the form's focus pointer when it names this control, so the form does not keep a
  // pointer to a destroyed control.
  if (OwnerForm() && OwnerForm() != this && OwnerForm()->active_ == this) {
    OwnerForm()->active_ = nullptr;
  }
}

void Control::DestroyChildren() {
  children_.clear();
}

void Control::Adopt(std::unique_ptr<Control> child) {
  child->parent_ = this;
  // A control that is itself a form becomes the owner form of its direct children; otherwise they
  // join this control's form. AttachTo repeats this down the whole subtree.
  child->AttachTo(OwnerForm() ? OwnerForm() : dynamic_cast<Form*>(this));
  children_.push_back(std::move(child));
  Notify(Prop::Children);
  if (children_.back()->align_ != Align::None) Realign();
}

Control& Control::InsertControl(std::unique_ptr<Control> child) {
  Control& ref = *child;
  Adopt(std::move(child));
  return ref;
}

std::unique_ptr<Control> Control::RemoveControl(Control& child) {
  const auto it = std::find_if(children_.begin(), children_.end(),
                               [&child](const auto& c) { return c.get() == &child; });
  if (it == children_.end()) return nullptr;
  // Walks up from the focused control. If the removed child is that control or one of its
  // ancestors, focus is cleared and announced before the child leaves the form.
  if (Form* form = child.OwnerForm(); form && form->active_) {
    for (const Control* c = form->active_; c; c = c->parent_) {
      if (c == &child) {
        form->active_ = nullptr;
        form->Notify(Prop::Focus);
        break;
      }
    }
  }
  // Ownership is moved out of the vector element before the element is erased.
  std::unique_ptr<Control> out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  out->AttachTo(nullptr);
  Notify(Prop::Children);
  if (out->align_ != Align::None) Realign();
  return out;
}

void Control::AttachTo(Form* form) {
  form_ = form;
  for (auto& c : children_) c->AttachTo(form);
}

Control* Control::Find(std::string_view name) {
  if (Name() == name) return this;
  for (auto& c : children_) {
    if (Control* hit = c->Find(name)) return hit;
  }
  return nullptr;
}

Control* Control::FindByCaption(std::string_view caption) {
  // Requires a parent, so a top-level control never matches on its own caption.
  if (text_ == caption && parent_) return this;
  for (auto& c : children_) {
    if (Control* hit = c->FindByCaption(caption)) return hit;
  }
  return nullptr;
}

void Control::SetAlign(Align align) {
  if (align == align_) return;
  align_ = align;
  Notify(Prop::Docking);
  ParentNeedsRealign();
}

void Control::SetBounds(const Rect& r) {
  if (r == bounds_) return;
  // Only a size change lays out the children again and fires OnResize; a pure move does not.
  const bool resized = r.width != bounds_.width || r.height != bounds_.height;
  bounds_ = r;
  Notify(Prop::Bounds);
  BoundsChanged();
  if (resized) {
    Realign();
    if (OnResize) OnResize(*this);
  }
  // While the parent's Realign is placing this control, realigning_ is set, so the parent is not
  // entered again.
  if (!realigning_) ParentNeedsRealign();
}

void Control::ParentNeedsRealign() {
  if (parent_ && align_ != Align::None && !parent_->realigning_) parent_->Realign();
}

void Control::Realign() {
  if (realigning_) return;
  realigning_ = true;
  // Example: client 200x100 with a Top child 20 high and a Left child 50 wide. Top gets
  // {0,0,200,20} and top becomes 20, Left gets {0,20,50,80}, and a Client child gets
  // {50,20,150,80}. w and h stop at 0 when the docked children use up the area.
  int left = 0, top = 0, right = bounds_.width, bottom = bounds_.height;
  const auto place = [](Control& c, Rect r) {
    c.realigning_ = true;  // the child's own realign runs, not ours again
    const bool resized = r.width != c.bounds_.width || r.height != c.bounds_.height;
    if (!(r == c.bounds_)) {
      c.bounds_ = r;
      c.Notify(Prop::Bounds);
      c.BoundsChanged();
    }
    // The flag is cleared before the child's own Realign, so the child still lays out its own
    // children.
    c.realigning_ = false;
    if (resized) {
      c.Realign();
      if (c.OnResize) c.OnResize(c);
    }
  };
  // The outer loop is over kinds, so the kind order holds whatever order the children were created
  // in.
  for (Align kind : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
    for (auto& child : children_) {
      Control& c = *child;
      if (c.align_ != kind || !c.visible_) continue;
      const int w = std::max(0, right - left), h = std::max(0, bottom - top);
      switch (kind) {
        case Align::Top:
          place(c, {left, top, w, c.bounds_.height});
          top += c.bounds_.height;
          break;
        case Align::Bottom:
          place(c, {left, bottom - c.bounds_.height, w, c.bounds_.height});
          bottom -= c.bounds_.height;
          break;
        case Align::Left:
          place(c, {left, top, c.bounds_.width, h});
          left += c.bounds_.width;
          break;
        case Align::Right:
          place(c, {right - c.bounds_.width, top, c.bounds_.width, h});
          right -= c.bounds_.width;
          break;
        default: place(c, {left, top, w, h}); break;
      }
    }
  }
  realigning_ = false;
}

void Control::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Notify(Prop::Visible);
  VisibleChanged();
  ParentNeedsRealign();
}

bool Control::Showing() const {
  for (const Control* c = this; c; c = c->parent_) {
    if (!c->visible_) return false;
  }
  return true;
}

void Control::SetEnabled(bool v) {
  Assign(enabled_, v, Prop::Enabled);
}

bool Control::CanAct() const {
  for (const Control* c = this; c; c = c->parent_) {
    if (!c->visible_ || !c->enabled_) return false;
  }
  return true;
}

void Control::SetText(std::string text) {
  Assign(text_, std::move(text), Prop::Text);
}

void Control::SetFontColor(Color c) {
  zid::Font f = font_;
  f.color = c;
  SetFont(f);
}

void Control::SetFocus() {
  if (Form* f = OwnerForm(); f && f != this) f->SetActiveControl(this);
}

bool Control::Focused() const {
  return OwnerForm() && OwnerForm()->ActiveControl() == this;
}

void Control::Click() {
  if (OnClick) OnClick(*this);
}

bool Control::UserClick() {
  if (!CanAct()) return false;
  // A focusable control must hold the focus first. If focusing fails, the click handler does not
  // run.
  if (CanFocus() && !Focused() && !UserFocus()) return false;
  return RunGuarded([this] { Click(); });
}

bool Control::UserDblClick() {
  if (!CanAct()) return false;
  return RunGuarded([this] {
    if (OnDblClick) OnDblClick(*this);
  });
}

bool Control::UserMouseDown(MouseButton button, ShiftState shift, int x, int y) {
  if (!CanAct()) return false;
  return RunGuarded([&] {
    if (OnMouseDown) OnMouseDown(*this, button, shift, x, y);
  });
}

bool Control::UserFocus() {
  if (!CanAct() || !CanFocus()) return false;
  if (Focused()) return true;
  // Counts as success only if the focus is still on this control after the enter and exit handlers
  // have run.
  return RunGuarded([this] { SetFocus(); }) && Focused();
}

bool Control::UserKey(KeyCode key, ShiftState shift) {
  if (!CanAct()) return false;
  if (CanFocus() && !Focused() && !UserFocus()) return false;
  return RunGuarded([&] { RunKey(key, shift); });
}

bool Control::UserType(std::string_view utf8) {
  if (!CanAct()) return false;
  if (CanFocus() && !Focused() && !UserFocus()) return false;
  return RunGuarded([&] {
    for (char32_t ch : Utf8Chars(utf8)) RunChar(ch);
  });
}

void Control::RunKey(KeyCode key, ShiftState shift) {
  Form* form = OwnerForm();
  const bool preview = form && form != this && form->KeyPreview();
  KeyCode k = key;
  // k is passed by reference to each handler, and any handler that sets it to 0 ends the key here,
  // before KeyUp.
  if (preview && form->OnKeyDown) form->OnKeyDown(*form, k, shift);
  if (k == 0) return;
  if (OnKeyDown) OnKeyDown(*this, k, shift);
  if (k == 0) return;
  // Enter and Esc go to the form's DialogKey unless the control uses them itself. When DialogKey
  // accepts the key, processing stops and no KeyUp fires.
  if ((k == VK_RETURN || k == VK_ESCAPE) && !WantsKey(k) && form && form->DialogKey(k)) return;
  DefaultKeyDown(k, shift);
  if (k != 0) {
    if (const char32_t ch = KeyToChar(k, shift)) RunChar(ch);
  }
  // KeyUp starts again from the original key, since DefaultKeyDown may have changed k.
  KeyCode up = key;
  if (preview && form->OnKeyUp) form->OnKeyUp(*form, up, shift);
  if (up != 0 && OnKeyUp) OnKeyUp(*this, up, shift);
}

void Control::RunChar(char32_t ch) {
  Form* form = OwnerForm();
  // Same order for characters: the form's preview first, then the control's OnKeyPress, then the
  // default. A handler that sets ch to 0 discards it.
  if (form && form != this && form->KeyPreview() && form->OnKeyPress) form->OnKeyPress(*form, ch);
  if (ch == 0) return;
  if (OnKeyPress) OnKeyPress(*this, ch);
  if (ch != 0) DefaultKeyPress(ch);
}

void Control::DefaultKeyDown(KeyCode&, ShiftState) {}
void Control::DefaultKeyPress(char32_t) {}
bool Control::WantsKey(KeyCode) const {
  return false;
}

}  // namespace zid
