#pragma once
// Control: a visual component with a parent, children, docking and the common properties
// (visible, enabled, read-only, colour, font, caption/text, tab order, hint), the common
// events, and the "user action" methods that a renderer and the headless scenario runner
// call to act as the user. A user action behaves like the real component: it does
// nothing on a hidden or disabled control, routes keys through the form's key preview and
// the control's KeyDown/KeyPress handlers, and reports an error escaping a handler to the
// module's error handler (ReportUncaught) instead of letting it reach the caller. User
// actions are virtual, so a host that carries its own copy of this code (a program that
// loads the module's library) still runs the module's code and the module's error handler.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/graphics.h"
#include "platform/keys.h"

namespace zid {

class PopupMenu;

enum class Align { None, Top, Bottom, Left, Right, Client };

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

enum class MouseButton { Left, Right, Middle };

class Control : public Component {
 public:
  using Handler = std::function<void(Control&)>;
  using KeyHandler = std::function<void(Control&, KeyCode&, ShiftState)>;
  using KeyPressHandler = std::function<void(Control&, char32_t&)>;  // set 0 to discard
  using MouseHandler = std::function<void(Control&, MouseButton, ShiftState, int x, int y)>;

  explicit Control(std::string name) : Component(std::move(name)) {}
  ~Control() override;

  // Tree of controls. A parent owns its children.
  Control* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<Control>>& Children() const { return children_; }
  template <class T, class... Args>
  T& Add(std::string name, Args&&... args) {
    auto child = std::make_unique<T>(std::move(name), std::forward<Args>(args)...);
    T& ref = *child;
    Adopt(std::move(child));
    return ref;
  }
  // Moves a control made elsewhere under this one, which owns it from then on.
  Control& InsertControl(std::unique_ptr<Control> child);
  // Takes a child out of this control and hands it back (null when `child` is not one of
  // its children). It leaves its form: a focus on it or inside it is dropped.
  std::unique_ptr<Control> RemoveControl(Control& child);
  // This control or a descendant with that name (exact), or null.
  Control* Find(std::string_view name);
  // This control or a descendant whose caption/text equals `caption`, or null.
  Control* FindByCaption(std::string_view caption);

  // Docking and geometry. Bounds are relative to the parent's client area.
  Align GetAlign() const { return align_; }
  void SetAlign(Align align);
  const Rect& Bounds() const { return bounds_; }
  void SetBounds(const Rect& r);
  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }
  void SetLeft(int v) { SetBounds({v, bounds_.top, bounds_.width, bounds_.height}); }
  void SetTop(int v) { SetBounds({bounds_.left, v, bounds_.width, bounds_.height}); }
  void SetWidth(int v) { SetBounds({bounds_.left, bounds_.top, v, bounds_.height}); }
  void SetHeight(int v) { SetBounds({bounds_.left, bounds_.top, bounds_.width, v}); }
  // Places the docked children inside this control's client area: top ones from the top
  // down, bottom ones from the bottom up, then left, right, and client in the rest, each
  // kind in creation order. Hidden children take no room. Runs after every size change.
  void Realign();

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible and every parent visible.
  bool Showing() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  // Enabled and every parent enabled, and showing: the user can reach it.
  bool CanAct() const;
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v) { Assign(readOnly_, v, Prop::ReadOnly); }

  // Caption of labels, buttons, panels and forms; text of edits, memos and combos.
  const std::string& Text() const { return text_; }
  virtual void SetText(std::string text);
  const std::string& Caption() const { return text_; }
  void SetCaption(std::string text) { SetText(std::move(text)); }

  Color GetColor() const { return color_; }
  void SetColor(Color c) { Assign(color_, c, Prop::BackColor); }
  const zid::Font& GetFont() const { return font_; }
  void SetFont(const zid::Font& f) { Assign(font_, f, Prop::TextFont); }
  void SetFontColor(Color c);
  const std::string& Hint() const { return hint_; }
  void SetHint(std::string h) { Assign(hint_, std::move(h), Prop::Hint); }
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int v) { tabOrder_ = v; }
  PopupMenu* GetPopupMenu() const { return popupMenu_; }
  void SetPopupMenu(PopupMenu* m) { popupMenu_ = m; }

  // Focus: the form's active control.
  virtual bool CanFocus() const { return false; }
  void SetFocus();
  bool Focused() const;

  // Events, named as the windows name them.
  Handler OnClick, OnDblClick, OnEnter, OnExit, OnResize, OnChange;
  KeyHandler OnKeyDown, OnKeyUp;
  KeyPressHandler OnKeyPress;
  MouseHandler OnMouseDown;

  // User actions. Each returns false when the control could not take it (hidden,
  // disabled, refused by a handler). Errors from handlers go to ReportUncaught.
  virtual bool UserClick();
  virtual bool UserDblClick();
  virtual bool UserMouseDown(MouseButton button, ShiftState shift = ssNone, int x = 0, int y = 0);
  // A key pressed and released while this control has the focus (it is focused first).
  virtual bool UserKey(KeyCode key, ShiftState shift = ssNone);
  // Text typed character by character; each passes KeyPress like a typed key.
  virtual bool UserType(std::string_view utf8);
  // Gives the focus as a click or Tab would (OnExit of the old, OnEnter of the new).
  virtual bool UserFocus();

  // Programmatic click: runs the control's click behaviour and OnClick, as code does.
  virtual void Click();

 protected:
  // Component behaviour after the handlers have seen the key (key 0: consumed).
  virtual void DefaultKeyDown(KeyCode& key, ShiftState shift);
  virtual void DefaultKeyPress(char32_t ch);
  // Whether the control uses Enter / Esc itself; otherwise the form's default or cancel
  // button gets them.
  virtual bool WantsKey(KeyCode key) const;
  virtual void BoundsChanged() {}
  virtual void VisibleChanged() {}
  void DestroyChildren();

 private:
  friend class Form;
  void Adopt(std::unique_ptr<Control> child);
  void AttachTo(Form* form);
  void RunKey(KeyCode key, ShiftState shift);
  void RunChar(char32_t ch);
  void ParentNeedsRealign();

  Control* parent_ = nullptr;
  std::vector<std::unique_ptr<Control>> children_;
  Align align_ = Align::None;
  Rect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  bool readOnly_ = false;
  bool realigning_ = false;
  std::string text_;
  Color color_ = clDefault;
  zid::Font font_;
  std::string hint_;
  int tabOrder_ = 0;
  PopupMenu* popupMenu_ = nullptr;
};

// Runs `action` as the message loop runs a handler: an escaping error goes to the module's
// error handler. Returns false when the action raised.
bool RunGuarded(const std::function<void()>& action);

}  // namespace zid
