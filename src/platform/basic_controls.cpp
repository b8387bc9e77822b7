/*
 * Finds the control a splitter resizes and changes that control's size when the user drags the
 * splitter.
 */
#include "platform/basic_controls.h"

#include <algorithm>

namespace zid {

Control* Splitter::Target() const {
  const Control* parent = Parent();
  if (!parent) return nullptr;
  Control* last = nullptr;
  for (const auto& c : parent->Children()) {
    // The scan stops at the splitter itself, and the last visible sibling before it with the same
    // alignment wins; if there is none, the result is null.
    if (c.get() == this) return last;
    if (c->GetAlign() == GetAlign() && c->Visible()) last = c.get();
  }
  return nullptr;
}

bool Splitter::UserDrag(int delta) {
  Control* t = Target();
  if (!CanAct() || !t) return false;
  return RunGuarded([&] {
    switch (GetAlign()) {
      // Top and Left grow the target for a positive delta, while Bottom and Right shrink it. The
      // size never drops below minSize_; for example, a Bottom target of height 100 with delta 80
      // becomes max(30, 20) = 30.
      case Align::Top: t->SetHeight(std::max(minSize_, t->Height() + delta)); break;
      case Align::Bottom: t->SetHeight(std::max(minSize_, t->Height() - delta)); break;
      case Align::Left: t->SetWidth(std::max(minSize_, t->Width() + delta)); break;
      case Align::Right: t->SetWidth(std::max(minSize_, t->Width() - delta)); break;
      default: break;
    }
  });
}

}  // namespace zid
