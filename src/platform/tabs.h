#pragma once
// Tab controls and notebooks.

#include <string>
#include <vector>

#include "platform/basic_controls.h"
#include "platform/control.h"

namespace zid {

enum class TabPosition { Top, Bottom };

// A row of tabs over client controls the window swaps itself. The user's choice of a tab
// (UserSelectTab) asks OnChanging, then runs OnChange; setting the index from code runs
// neither.
class TabControl : public Control {
 public:
  explicit TabControl(std::string name, bool flat = false)
      : Control(std::move(name)), flat_(flat) {}
  const char* Kind() const override { return "TabControl"; }
  bool CanFocus() const override { return true; }

  bool Flat() const { return flat_; }
  const std::vector<std::string>& Tabs() const { return tabs_; }
  void SetTabs(std::vector<std::string> tabs);
  int TabIndex() const { return tabIndex_; }
  void SetTabIndex(int i);
  // Index of the tab with that text, or -1.
  int IndexOfTab(std::string_view text) const;
  TabPosition GetTabPosition() const { return tabPosition_; }
  void SetTabPosition(TabPosition p) { Assign(tabPosition_, p, Prop::Style); }

  std::function<void(Control&, bool& allow)> OnChanging;
  virtual bool UserSelectTab(int index);
  virtual bool UserSelectTab(std::string_view text) { return UserSelectTab(IndexOfTab(text)); }

 private:
  bool flat_;
  std::vector<std::string> tabs_;
  int tabIndex_ = -1;
  TabPosition tabPosition_ = TabPosition::Top;
};

// Pages on top of each other; only the page at PageIndex is visible.
class Notebook : public Control {
 public:
  using Control::Control;
  const char* Kind() const override { return "Notebook"; }
  // A new page, docked to fill the notebook.
  Panel& AddPage(std::string name);
  int PageCount() const { return static_cast<int>(Children().size()); }
  Control& Page(int i) const { return *Children().at(static_cast<size_t>(i)); }
  int PageIndex() const { return pageIndex_; }
  void SetPageIndex(int i);

 private:
  int pageIndex_ = -1;
};

}  // namespace zid
