#pragma once
// Lists: the list view (report, list and icon styles; the condition list and the lookup's
// pop-up list) and the check-list box (the column chooser).

#include <string>
#include <vector>

#include "platform/control.h"

namespace zid {

enum class ViewStyle { Icon, SmallIcon, List, Report };

struct ListColumn {
  std::string caption;
  int width = 50;
  bool operator==(const ListColumn&) const = default;
};

struct ListItem {
  std::string caption;
  std::vector<std::string> subItems;
  bool checked = false;
  long long data = 0;  // the caller's value (a column index, a record number, ...)
};

class ListView : public Control {
 public:
  using Control::Control;
  const char* Kind() const override { return "ListView"; }
  bool CanFocus() const override { return true; }

  ViewStyle Style() const { return style_; }
  void SetStyle(ViewStyle s) { Assign(style_, s, Prop::Style); }
  bool RowSelect() const { return rowSelect_; }
  void SetRowSelect(bool v) { Assign(rowSelect_, v, Prop::Style); }
  bool Checkboxes() const { return checkboxes_; }
  void SetCheckboxes(bool v) { Assign(checkboxes_, v, Prop::Style); }
  bool ColumnClick() const { return columnClick_; }
  void SetColumnClick(bool v) { columnClick_ = v; }

  const std::vector<ListColumn>& Columns() const { return columns_; }
  void SetColumns(std::vector<ListColumn> columns);
  const std::vector<ListItem>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }
  ListItem& Item(int i) { return items_.at(static_cast<size_t>(i)); }
  int AddItem(ListItem item);
  void InsertItem(int at, ListItem item);
  void DeleteItem(int i);
  void ClearItems();
  // Rewrites one item (caption or sub-items) and tells the renderer.
  void UpdateItem(int i, ListItem item);
  // Cell text: column 0 is the caption, column k the sub-item k - 1 ("" when missing).
  std::string CellText(int item, int column) const;

  int ItemIndex() const { return itemIndex_; }  // the selected item, -1 none
  void SetItemIndex(int i);

  std::function<void(ListView&, int item, bool selected)> OnSelectItem;
  // The user selects an item (click); -1 clears the selection.
  virtual bool UserSelect(int item);

 protected:
  // Up, Down, Home and End move the selection, as the component's own navigation does.
  void DefaultKeyDown(KeyCode& key, ShiftState shift) override;

 private:
  ViewStyle style_ = ViewStyle::Icon;
  bool rowSelect_ = false;
  bool checkboxes_ = false;
  bool columnClick_ = true;
  std::vector<ListColumn> columns_;
  std::vector<ListItem> items_;
  int itemIndex_ = -1;
};

// A list of texts with tick marks.
class CheckListBox : public Control {
 public:
  explicit CheckListBox(std::string name, bool flat = false)
      : Control(std::move(name)), flat_(flat) {}
  const char* Kind() const override { return "CheckListBox"; }
  bool CanFocus() const override { return true; }

  bool Flat() const { return flat_; }
  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& ItemText(int i) const { return items_.at(static_cast<size_t>(i)).caption; }
  long long ItemData(int i) const { return items_.at(static_cast<size_t>(i)).data; }
  bool Checked(int i) const { return items_.at(static_cast<size_t>(i)).checked; }
  void SetChecked(int i, bool v);
  int AddItem(std::string text, long long data = 0, bool checked = false);
  void ClearItems();
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int i);
  int IndexOf(std::string_view text) const;

  std::function<void(CheckListBox&, int item)> OnClickCheck;
  // The user ticks or unticks an item.
  virtual bool UserSetChecked(int item, bool checked);

 private:
  bool flat_;
  std::vector<ListItem> items_;
  int itemIndex_ = -1;
};

}  // namespace zid
