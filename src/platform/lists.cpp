/*
 * Keeps list rows in a vector together with a selected index (-1 for none), and reports each
 * change through Notify, giving the kind of change and the rows it touches. The editing methods
 * here clamp or ignore out-of-range indexes. The User methods stand for a user's click or tick:
 * they check CanAct and run their work through RunGuarded, whose result they return.
 */
#include "platform/lists.h"

#include <algorithm>

namespace zid {

void ListView::SetColumns(std::vector<ListColumn> columns) {
  columns_ = std::move(columns);
  Notify(Prop::Layout);
}

int ListView::AddItem(ListItem item) {
  items_.push_back(std::move(item));
  const int at = Count() - 1;
  Notify(Prop::RowsInserted, at, -1, 1);
  return at;
}

void ListView::InsertItem(int at, ListItem item) {
  // Clamping turns out-of-range positions into a prepend or an append. A selection at or after
  // `at` moves down one, so it stays on the same item.
  at = std::max(0, std::min(at, Count()));
  items_.insert(items_.begin() + at, std::move(item));
  if (itemIndex_ >= at) ++itemIndex_;
  Notify(Prop::RowsInserted, at, -1, 1);
}

void ListView::DeleteItem(int i) {
  if (i < 0 || i >= Count()) return;
  items_.erase(items_.begin() + i);
  // Deleting the selected row clears the selection without calling OnSelectItem or sending
  // Prop::Current.
  if (itemIndex_ == i) {
    itemIndex_ = -1;
  } else if (itemIndex_ > i) {
    --itemIndex_;
  }
  Notify(Prop::RowsRemoved, i, -1, 1);
}

void ListView::ClearItems() {
  const int n = Count();
  items_.clear();
  itemIndex_ = -1;
  if (n) Notify(Prop::RowsRemoved, 0, -1, n);
}

void ListView::UpdateItem(int i, ListItem item) {
  if (i < 0 || i >= Count()) return;
  // Replaces the whole item, including its checked flag and data.
  items_[static_cast<size_t>(i)] = std::move(item);
  Notify(Prop::Cells, i);
}

std::string ListView::CellText(int item, int column) const {
  if (item < 0 || item >= Count()) return {};
  const ListItem& it = items_[static_cast<size_t>(item)];
  if (column == 0) return it.caption;
  // A negative column wraps to a huge k and so gives an empty text.
  const size_t k = static_cast<size_t>(column - 1);
  return k < it.subItems.size() ? it.subItems[k] : std::string();
}

void ListView::SetItemIndex(int i) {
  if (i < -1 || i >= Count()) i = -1;
  if (i == itemIndex_) return;
  const int old = itemIndex_;
  itemIndex_ = i;
  Notify(Prop::Current, i);
  // Runs after Notify: the old item is reported as deselected before the new one is reported as
  // selected.
  if (OnSelectItem) {
    if (old >= 0) OnSelectItem(*this, old, false);
    if (i >= 0) OnSelectItem(*this, i, true);
  }
}

void ListView::DefaultKeyDown(KeyCode& key, ShiftState) {
  if (Count() == 0) return;
  int to = itemIndex_;
  switch (key) {
    // With no selection, Up and Down both land on row 0, since max(0, -2) and min(n - 1, 0) are
    // both 0.
    case VK_UP: to = std::max(0, itemIndex_ - 1); break;
    case VK_DOWN: to = std::min(Count() - 1, itemIndex_ + 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = Count() - 1; break;
    default: return;
  }
  SetItemIndex(to);
}

bool ListView::UserSelect(int item) {
  if (!CanAct() || item < -1 || item >= Count()) return false;
  // An unfocused list must take focus first; when UserFocus fails, the click is refused.
  if (!Focused() && !UserFocus()) return false;
  // Click runs even when the item was already selected.
  return RunGuarded([&] {
    SetItemIndex(item);
    Click();
  });
}

void CheckListBox::SetChecked(int i, bool v) {
  if (i < 0 || i >= Count()) return;
  auto& item = items_[static_cast<size_t>(i)];
  // No notification is sent when the state does not change.
  if (item.checked == v) return;
  item.checked = v;
  Notify(Prop::Checked, i);
}

int CheckListBox::AddItem(std::string text, long long data, bool checked) {
  items_.push_back({std::move(text), {}, checked, data});
  Notify(Prop::RowsInserted, Count() - 1, -1, 1);
  return Count() - 1;
}

void CheckListBox::ClearItems() {
  const int n = Count();
  items_.clear();
  itemIndex_ = -1;
  if (n) Notify(Prop::RowsRemoved, 0, -1, n);
}

void CheckListBox::SetItemIndex(int i) {
  if (i < -1 || i >= Count()) i = -1;
  if (i != itemIndex_) {
    itemIndex_ = i;
    Notify(Prop::Current, i);
  }
}

int CheckListBox::IndexOf(std::string_view text) const {
  for (int i = 0; i < Count(); ++i) {
    if (items_[static_cast<size_t>(i)].caption == text) return i;
  }
  return -1;
}

bool CheckListBox::UserSetChecked(int item, bool checked) {
  if (!CanAct() || item < 0 || item >= Count()) return false;
  return RunGuarded([&] {
    // The item becomes selected even when its tick is unchanged; OnClickCheck runs only when the
    // tick really changes.
    SetItemIndex(item);
    if (Checked(item) == checked) return;
    SetChecked(item, checked);
    if (OnClickCheck) OnClickCheck(*this, item);
  });
}

}  // namespace zid
