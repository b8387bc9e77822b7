/*
 * Menu items form a tree: each item owns its sub-items and knows its parent and its form. A pop-up
 * menu keeps its items under an unnamed root item.
 */
#include "platform/menus.h"

#include "platform/control.h"

namespace zid {

MenuItem& MenuItem::AddItem(std::string name, std::string caption) {
  items_.push_back(std::make_unique<MenuItem>(std::move(name), std::move(caption)));
  MenuItem& item = *items_.back();
  item.parentItem_ = this;
  // The form is copied when the item is added; PopupMenu::AddItem then sets its own owner form on
  // its direct items.
  item.form_ = form_;
  Notify(Prop::Items);
  return item;
}

MenuItem& MenuItem::AddSeparator(std::string name) {
  return AddItem(std::move(name), "-");
}

MenuItem* MenuItem::Find(std::string_view nameOrCaption) {
  // An empty text never matches, so the unnamed root is never returned. The search goes
  // depth-first.
  if (!nameOrCaption.empty() && (Name() == nameOrCaption || caption_ == nameOrCaption)) {
    return this;
  }
  for (auto& i : items_) {
    if (MenuItem* hit = i->Find(nameOrCaption)) return hit;
  }
  return nullptr;
}

void MenuItem::Click() {
  if (OnClick) OnClick(*this);
}

bool MenuItem::UserClick() {
  // A disabled or hidden ancestor blocks the click as well.
  for (const MenuItem* m = this; m; m = m->parentItem_) {
    if (!m->enabled_ || !m->visible_) return false;
  }
  if (IsSeparator() || !items_.empty()) return false;
  return RunGuarded([this] { Click(); });
}

MenuItem& PopupMenu::AddItem(std::string name, std::string caption) {
  MenuItem& item = root_.AddItem(std::move(name), std::move(caption));
  Attach(item);
  Notify(Prop::Items);
  return item;
}

MenuItem& PopupMenu::AddSeparator(std::string name) {
  return AddItem(std::move(name), "-");
}

void PopupMenu::Attach(MenuItem& item) {
  item.form_ = OwnerForm();
}

void PopupMenu::Popup() {
  if (OnPopup) OnPopup(*this);
}

}  // namespace zid
