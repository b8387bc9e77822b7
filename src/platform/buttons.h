#pragma once
// Buttons: push buttons (plain and flat), check boxes, tool bars and their buttons.

#include <string>

#include "platform/control.h"

namespace zid {

class ImageList;
class PopupMenu;

// A push button. Flat buttons carry border, focus and highlight colours. A click on a
// button with a modal result sets its form's modal result (ending a modal run) before
// OnClick runs. The default button takes Enter and the cancel button Esc on its form.
class Button : public Control {
 public:
  explicit Button(std::string name, bool flat = false) : Control(std::move(name)), flat_(flat) {}
  const char* Kind() const override { return "Button"; }
  bool CanFocus() const override { return true; }
  void Click() override;

  bool Flat() const { return flat_; }
  int GetModalResult() const { return modalResult_; }
  void SetModalResult(int r) { modalResult_ = r; }
  bool IsDefault() const { return default_; }
  void SetDefault(bool v) { Assign(default_, v, Prop::Style); }
  bool IsCancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }
  Color BorderColor() const { return borderColor_; }
  void SetBorderColor(Color c) { Assign(borderColor_, c, Prop::Style); }
  Color FocusColor() const { return focusColor_; }
  void SetFocusColor(Color c) { Assign(focusColor_, c, Prop::Style); }
  Color HighlightColor() const { return highlightColor_; }
  void SetHighlightColor(Color c) { Assign(highlightColor_, c, Prop::Style); }
  // A speed button can stay down; `groupIndex` 0 makes it a plain push button.
  bool Down() const { return down_; }
  void SetDown(bool v) { Assign(down_, v, Prop::Checked); }
  bool HandCursor() const { return handCursor_; }
  void SetHandCursor(bool v) { handCursor_ = v; }

 private:
  bool flat_;
  int modalResult_ = 0;
  bool default_ = false;
  bool cancel_ = false;
  bool down_ = false;
  bool handCursor_ = false;
  Color borderColor_ = clDefault;
  Color focusColor_ = clDefault;
  Color highlightColor_ = clDefault;
};

class CheckBox : public Control {
 public:
  using Control::Control;
  const char* Kind() const override { return "CheckBox"; }
  bool CanFocus() const override { return true; }
  bool Checked() const { return checked_; }
  // Programmatic: notifies, runs OnClick as the component does.
  void SetChecked(bool v);
  void Click() override;

 private:
  bool checked_ = false;
};

enum class ToolButtonStyle { Button, Check, DropDown, Separator };

// A tool-bar button. Check buttons toggle `down` on each click before OnClick; the face of
// a drop-down button runs OnClick and its arrow (UserDropDown) opens the drop-down menu.
class ToolButton : public Control {
 public:
  explicit ToolButton(std::string name, ToolButtonStyle style = ToolButtonStyle::Button)
      : Control(std::move(name)), style_(style) {}
  const char* Kind() const override { return "ToolButton"; }
  void Click() override;

  ToolButtonStyle Style() const { return style_; }
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int i) { Assign(imageIndex_, i, Prop::Style); }
  bool Down() const { return down_; }
  void SetDown(bool v) { Assign(down_, v, Prop::Checked); }
  // The last button of a tool-bar row.
  bool Wrap() const { return wrap_; }
  void SetWrap(bool v) { Assign(wrap_, v, Prop::Style); }
  PopupMenu* DropdownMenu() const { return dropdownMenu_; }
  void SetDropdownMenu(PopupMenu* m) { dropdownMenu_ = m; }
  // The user opens the drop-down arrow: returns the menu to show (null when none or the
  // button cannot act).
  virtual PopupMenu* UserDropDown();

 private:
  ToolButtonStyle style_;
  int imageIndex_ = -1;
  bool down_ = false;
  bool wrap_ = false;
  PopupMenu* dropdownMenu_ = nullptr;
};

class ToolBar : public Control {
 public:
  using Control::Control;
  const char* Kind() const override { return "ToolBar"; }

  int ButtonWidth() const { return buttonWidth_; }
  int ButtonHeight() const { return buttonHeight_; }
  void SetButtonSize(int w, int h) {
    buttonWidth_ = w;
    buttonHeight_ = h;
    Notify(Prop::Style);
  }
  bool Flat() const { return flat_; }
  void SetFlat(bool v) { Assign(flat_, v, Prop::Style); }
  bool ShowCaptions() const { return showCaptions_; }
  void SetShowCaptions(bool v) { Assign(showCaptions_, v, Prop::Style); }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v) { Assign(autoSize_, v, Prop::Style); }
  ImageList* Images() const { return images_; }
  void SetImages(ImageList* l) { images_ = l; }
  ToolButton& AddButton(std::string name, std::string caption, int imageIndex,
                        ToolButtonStyle style = ToolButtonStyle::Button);
  ToolButton& AddSeparator(std::string name, int width = 8);

 private:
  int buttonWidth_ = 23;
  int buttonHeight_ = 22;
  bool flat_ = false;
  bool showCaptions_ = false;
  bool autoSize_ = false;
  ImageList* images_ = nullptr;
};

}  // namespace zid
