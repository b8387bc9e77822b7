#pragma once
// Form: a top-level window model. Built in its constructor the way a form file describes
// it (controls added with Add<T>(name), non-visual components with AddComponent<T>(name)),
// searchable by name and by caption, shown modelessly or modally through UiServices.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/control.h"
#include "platform/ui_services.h"

namespace zid {

// Modal results.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrAll = 8;

enum class BorderStyle { None, Single, Sizeable, Dialog, ToolWindow };
enum class FormPosition { Designed, ScreenCenter, OwnerCenter };
enum class CloseAction { None, Hide, Free };

class Form : public Control {
 public:
  explicit Form(std::string name, Form* owner = nullptr);
  ~Form() override;
  const char* Kind() const override { return "Form"; }

  // Window identity for message-box owners and the host's messages; never 0.
  WindowHandle Handle() const { return handle_; }
  Form* OwnerWindow() const { return owner_; }
  // The host window this form is embedded in (0: a top-level window of its own).
  WindowHandle ParentWindow() const { return parentWindow_; }
  void SetParentWindow(WindowHandle h) { Assign(parentWindow_, h, Prop::Style); }

  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool v) { keyPreview_ = v; }
  zid::BorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(zid::BorderStyle s) { Assign(borderStyle_, s, Prop::Style); }
  FormPosition Position() const { return position_; }
  void SetPosition(FormPosition p) { Assign(position_, p, Prop::Style); }
  bool StayOnTop() const { return stayOnTop_; }
  void SetStayOnTop(bool v) { Assign(stayOnTop_, v, Prop::Style); }
  // False: no title-bar buttons (close box included).
  bool TitleBarButtons() const { return titleBarButtons_; }
  void SetTitleBarButtons(bool v) { Assign(titleBarButtons_, v, Prop::Style); }
  // False: no title bar at all, only a thin frame.
  bool TitleBar() const { return titleBar_; }
  void SetTitleBar(bool v) { Assign(titleBar_, v, Prop::Style); }
  // True: the user moves the window by dragging any point of its client area (a window
  // without a title bar to drag).
  bool DragByClientArea() const { return dragByClientArea_; }
  void SetDragByClientArea(bool v) { Assign(dragByClientArea_, v, Prop::Style); }
  // The client area is the form's bounds; the frame is the renderer's business.
  void SetClientSize(int width, int height) { SetBounds({Left(), Top(), width, height}); }

  // Non-visual components (menus, image lists, file dialogs), owned by the form.
  template <class T, class... Args>
  T& AddComponent(std::string name, Args&&... args) {
    auto c = std::make_unique<T>(std::move(name), std::forward<Args>(args)...);
    T& ref = *c;
    c->form_ = this;
    components_.push_back(std::move(c));
    return ref;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // A control or non-visual component of this form by name, or null.
  Component* FindComponent(std::string_view name);
  template <class T>
  T* FindAs(std::string_view name) {
    return dynamic_cast<T*>(FindComponent(name));
  }

  Control* ActiveControl() const { return active_; }
  void SetActiveControl(Control* c);

  // Showing and closing.
  int ShowModal();
  bool IsModal() const { return modal_; }
  int ModalResult() const { return modalResult_; }
  // On a modal form a non-zero result asks OnCloseQuery and ends the modal run.
  void SetModalResult(int r);
  // Closes as the close box does: OnCloseQuery, OnClose (action Hide by default); Free
  // hides the form and releases it. A modal form gets mrCancel instead.
  void Close();
  // The user closes the window (close box, Alt+F4): as Close() when the title bar has its
  // buttons; false when the form cannot take it. Errors go to ReportUncaught.
  virtual bool UserClose();
  // Marks the form closed for good and calls OnRelease; the form's owner deletes it later.
  void Release();
  bool Released() const { return released_; }

  // No OnDestroy: a derived form is gone by the time the base is destroyed; forms clean up
  // in their own destructors.
  std::function<void(Form&)> OnShow, OnHide, OnRelease;
  std::function<void(Form&, bool&)> OnCloseQuery;
  std::function<void(Form&, CloseAction&)> OnClose;
  // Window messages sent to the form; a handler returns true when it took the message.
  std::function<bool(Form&, unsigned msg, std::intptr_t wParam, std::intptr_t lParam)> OnMessage;
  bool SendMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam);

  // Every change of every component of this form (renderers subscribe here once).
  int SubscribeAll(ChangeListener listener);
  void UnsubscribeAll(int id);
  void Broadcast(const Change& change);
  // Told when the form is destroyed, its derived parts already gone (renderers let go).
  int SubscribeDestroyed(std::function<void(Form&)> listener);
  void UnsubscribeDestroyed(int id);

  // Enter / Esc not used by the focused control: clicks the default / cancel button.
  bool DialogKey(KeyCode key);

 protected:
  void VisibleChanged() override;

 private:
  friend class Control;
  WindowHandle handle_;
  Form* owner_;
  WindowHandle parentWindow_ = 0;
  bool keyPreview_ = false;
  zid::BorderStyle borderStyle_ = zid::BorderStyle::Sizeable;
  FormPosition position_ = FormPosition::Designed;
  bool stayOnTop_ = false;
  bool titleBarButtons_ = true;
  bool titleBar_ = true;
  bool dragByClientArea_ = false;
  bool modal_ = false;
  bool released_ = false;
  int modalResult_ = mrNone;
  Control* active_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::pair<int, ChangeListener>> allListeners_;
  std::vector<std::pair<int, std::function<void(Form&)>>> destroyedListeners_;
  int nextListener_ = 1;
};

}  // namespace zid
