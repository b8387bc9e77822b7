#pragma once
// Menus: pop-up menus and their items (non-visual components of a form). A renderer shows
// a pop-up menu at a point; the runner clicks an item by caption or name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace zid {

class MenuItem : public Component {
 public:
  explicit MenuItem(std::string name, std::string caption = {})
      : Component(std::move(name)), caption_(std::move(caption)) {}
  const char* Kind() const override { return "MenuItem"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) { Assign(caption_, std::move(c), Prop::Text); }
  bool IsSeparator() const { return caption_ == "-"; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) { Assign(enabled_, v, Prop::Enabled); }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { Assign(visible_, v, Prop::Visible); }
  bool Checked() const { return checked_; }
  void SetChecked(bool v) { Assign(checked_, v, Prop::Checked); }
  const std::string& Hint() const { return hint_; }
  void SetHint(std::string h) { hint_ = std::move(h); }

  const std::vector<std::unique_ptr<MenuItem>>& Items() const { return items_; }
  MenuItem& AddItem(std::string name, std::string caption);
  MenuItem& AddSeparator(std::string name = {});
  // This item or a sub-item by name or by caption, or null.
  MenuItem* Find(std::string_view nameOrCaption);

  std::function<void(MenuItem&)> OnClick;
  void Click();
  // The user picks the item: nothing when it is disabled, hidden, a separator or a
  // sub-menu. Errors go to ReportUncaught.
  virtual bool UserClick();

 private:
  friend class PopupMenu;
  std::string caption_;
  std::string hint_;
  bool enabled_ = true;
  bool visible_ = true;
  bool checked_ = false;
  MenuItem* parentItem_ = nullptr;
  std::vector<std::unique_ptr<MenuItem>> items_;
};

class PopupMenu : public Component {
 public:
  explicit PopupMenu(std::string name) : Component(std::move(name)), root_("") {}
  const char* Kind() const override { return "PopupMenu"; }
  const std::vector<std::unique_ptr<MenuItem>>& Items() const { return root_.Items(); }
  MenuItem& AddItem(std::string name, std::string caption);
  MenuItem& AddSeparator(std::string name = {});
  MenuItem* Find(std::string_view nameOrCaption) { return root_.Find(nameOrCaption); }
  // Runs OnPopup (handlers enable and disable items there) before the menu shows.
  std::function<void(PopupMenu&)> OnPopup;
  void Popup();

 private:
  void Attach(MenuItem& item);
  MenuItem root_;
};

}  // namespace zid
