/*
 * TabControl keeps tab texts and a selected index, where -1 means none. Notebook shows one Panel
 * page at a time. SetTabIndex changes the selection from code without events; UserSelectTab asks
 * OnChanging first, then sets the index and fires OnChange.
 */
#include "platform/tabs.h"

#include <algorithm>

namespace zid {

void TabControl::SetTabs(std::vector<std::string> tabs) {
  tabs_ = std::move(tabs);
  Notify(Prop::Items);
  // An index past the new list resets to -1 without notifying; the first tab is then selected. For
  // example, index 4 with 3 new tabs becomes 0.
  if (tabIndex_ >= static_cast<int>(tabs_.size())) tabIndex_ = -1;
  if (tabIndex_ < 0 && !tabs_.empty()) SetTabIndex(0);
}

void TabControl::SetTabIndex(int i) {
  // Out-of-range or unchanged indexes are ignored silently.
  if (i < -1 || i >= static_cast<int>(tabs_.size())) return;
  if (i == tabIndex_) return;
  tabIndex_ = i;
  Notify(Prop::ItemIndex);
}

int TabControl::IndexOfTab(std::string_view text) const {
  const auto it = std::find(tabs_.begin(), tabs_.end(), text);
  return it == tabs_.end() ? -1 : static_cast<int>(it - tabs_.begin());
}

bool TabControl::UserSelectTab(int index) {
  if (!CanAct() || index < 0 || index >= static_cast<int>(tabs_.size())) return false;
  if (index == tabIndex_) return true;
  bool accepted = false;
  RunGuarded([&] {
    bool allow = true;
    if (OnChanging) OnChanging(*this, allow);
    if (!allow) return;
    SetTabIndex(index);
    accepted = true;
    if (OnChange) OnChange(*this);
  });
  return accepted;
}

Panel& Notebook::AddPage(std::string name) {
  Panel& page = Add<Panel>(std::move(name));
  page.SetBevelOuter(Bevel::None);
  page.SetAlign(Align::Client);
  // A page is visible only when PageCount() is 1 after adding it.
  page.SetVisible(PageCount() == 1);
  if (pageIndex_ < 0) pageIndex_ = 0;
  return page;
}

void Notebook::SetPageIndex(int i) {
  if (i < 0 || i >= PageCount() || i == pageIndex_) return;
  pageIndex_ = i;
  // Exactly the chosen page is left visible.
  for (int k = 0; k < PageCount(); ++k) Page(k).SetVisible(k == i);
  Notify(Prop::ItemIndex);
}

}  // namespace zid
