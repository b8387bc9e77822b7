#pragma once
// Text input controls: edit, memo, combo box and date picker (plain and flat).
//
// Typing (UserType/UserKey) appends at the end of the text, or replaces it while it is
// wholly selected (SelectAll); Backspace
// removes the last character. Read-only controls and full ones (MaxLength, counted in
// GBK bytes) refuse the character. OnChange runs on every change of the text, also a
// programmatic one, as the windows expect of edits and memos.

#include <string>
#include <vector>

#include "platform/control.h"

namespace zid {

class Edit : public Control {
 public:
  explicit Edit(std::string name, bool flat = false) : Control(std::move(name)), flat_(flat) {}
  const char* Kind() const override { return "Edit"; }
  bool CanFocus() const override { return true; }
  void SetText(std::string text) override;

  bool Flat() const { return flat_; }
  int MaxLength() const { return maxLength_; }  // 0: no limit
  void SetMaxLength(int n) { maxLength_ = n; }
  char32_t PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char32_t c) { Assign(passwordChar_, c, Prop::Style); }
  Color BorderColor() const { return borderColor_; }
  void SetBorderColor(Color c) { Assign(borderColor_, c, Prop::Style); }
  bool AllSelected() const { return allSelected_; }
  void SelectAll() { Assign(allSelected_, true, Prop::Style); }
  void ClearSelection() { Assign(allSelected_, false, Prop::Style); }

 protected:
  void DefaultKeyPress(char32_t ch) override;
  virtual bool AcceptsReturn() const { return false; }

 private:
  bool flat_;
  int maxLength_ = 0;
  char32_t passwordChar_ = 0;
  bool allSelected_ = false;
  Color borderColor_ = clDefault;
};

// Multi-line text. Lines are separated by "\r\n"; Enter starts a new line.
class Memo : public Edit {
 public:
  using Edit::Edit;
  const char* Kind() const override { return "Memo"; }
  std::vector<std::string> Lines() const;

 protected:
  bool WantsKey(KeyCode key) const override { return key == VK_RETURN; }
  bool AcceptsReturn() const override { return true; }
};

enum class ComboStyle { DropDown, DropDownList };

// Combo box. A DropDownList shows only its items; a DropDown also takes typed text.
// The user's choice (UserSelect) runs OnChange; setting the index from code does not.
class ComboBox : public Control {
 public:
  explicit ComboBox(std::string name, bool flat = false) : Control(std::move(name)), flat_(flat) {}
  const char* Kind() const override { return "ComboBox"; }
  bool CanFocus() const override { return true; }

  bool Flat() const { return flat_; }
  ComboStyle Style() const { return style_; }
  void SetStyle(ComboStyle s) { Assign(style_, s, Prop::Style); }
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  void AddItem(std::string item);
  void ClearItems() { SetItems({}); }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int i);
  Color BorderColor() const { return borderColor_; }
  void SetBorderColor(Color c) { Assign(borderColor_, c, Prop::Style); }

  // The user picks `item` from the list; false when it is not listed or the box can't act.
  virtual bool UserSelect(std::string_view item);

 protected:
  void DefaultKeyPress(char32_t ch) override;

 private:
  bool flat_;
  ComboStyle style_ = ComboStyle::DropDown;
  std::vector<std::string> items_;
  int itemIndex_ = -1;
  Color borderColor_ = clDefault;
};

// Date picker. Its text is the date "YYYYMMDD". The user's change (UserSetDate) runs
// OnChange; setting the date from code does not.
class DatePicker : public Control {
 public:
  explicit DatePicker(std::string name, bool flat = false)
      : Control(std::move(name)), flat_(flat) {}
  const char* Kind() const override { return "DatePicker"; }
  bool CanFocus() const override { return true; }

  bool Flat() const { return flat_; }
  const std::string& Date() const { return Text(); }
  // Raises zid::Error for a text that is not a valid date "YYYYMMDD".
  void SetDate(const std::string& yyyymmdd);
  Color BorderColor() const { return borderColor_; }
  void SetBorderColor(Color c) { Assign(borderColor_, c, Prop::Style); }
  virtual bool UserSetDate(const std::string& yyyymmdd);

 private:
  bool flat_;
  Color borderColor_ = clDefault;
};

}  // namespace zid
