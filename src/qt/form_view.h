#pragma once
// FormView: one form on screen. It builds one binding per control (a widget of the kind
// the control is), keeps the widgets in step with the model through the form's change
// notifications, and turns the user's input into the model's user actions. A view lives
// until its form is released or destroyed; from then on it never touches the model again
// and goes away on the next turn of the event loop.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/control.h"
#include "platform/form.h"

class QEventLoop;

namespace zid {

class FormView;
class QtUi;

// The widget of one control. Subclasses add what their kind shows and does.
class Binding {
 public:
  Binding(FormView& view, Control& model, QWidget* widget);
  virtual ~Binding() = default;
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

  Control& Model() const { return model_; }
  QWidget* Widget() const { return widget_; }
  FormView& View() const { return view_; }
  Binding* ParentBinding() const { return parent_; }
  // Where docked children go, in this widget's coordinates (inside borders and tab strips).
  virtual QRect DockArea() const;
  // Model to widget: everything, then one change. Refresh() does the kind's own part.
  void SyncAll();
  virtual void Apply(const Change& change);
  // The place and size the widget takes inside its parent's widget.
  virtual QRect Placement(const QRect& parentDockArea) const;
  // Where a child's widget goes (tool bars lay out their buttons themselves).
  virtual QRect PlaceChild(const Binding& child) const;
  // The widget that takes the keyboard focus for the control.
  virtual QWidget* FocusWidget() const;
  // Events of the kind's own, before the common handling.
  enum class Filtered { Continue, PassOn, Taken };  // common handling / the widget's / done
  virtual Filtered Filter(QObject* watched, QEvent* event);

 protected:
  virtual void Refresh() {}
  // The face the widget draws in: the model's font; a caption (button, menu) takes the
  // proportional face of the same size, where "(O)" does not read as "(0)".
  virtual QFont WidgetFont() const;
  // The background the model asks for, or `ownColor` (invalid: the widget's own) when unset.
  void ApplyBackground(const QColor& ownColor = QColor());

  FormView& view_;
  Control& model_;
  QWidget* widget_;

 private:
  friend class FormView;
  Binding* parent_ = nullptr;
};

class FormView : public QObject {
 public:
  // Shows `form` inside `hostPanel` (embedded, filling it) or, when null, as a window of
  // its own owned by `ownerWindow`.
  FormView(QtUi& ui, Form& form, QWidget* hostPanel, QWidget* ownerWindow);
  ~FormView() override;

  // Null once the form is released or destroyed.
  Form* Model() const { return form_; }
  bool Alive() const { return form_ != nullptr; }
  QWidget* Window() const { return window_.data(); }
  QtUi& Ui() const { return ui_; }
  bool Embedded() const { return hostPanel_ != nullptr; }
  Binding* BindingOf(const Component* c) const;
  Binding* BindingOfWidget(const QObject* w) const;

  // The form goes (released or destroyed): never touch it again, go on the next turn.
  void Release();
  // Shows the window as the form's state says (position, visibility, focus).
  void ShowWindow();
  // Runs a nested event loop until the form has a modal result, hides or goes.
  int RunModal();

  // Widgets that belong to a binding: events reach the binding's model through here.
  void Watch(QWidget* widget, Binding& binding);
  // Places one control's widget, and its children's.
  void Place(Binding& binding);
  // Gives the Qt focus to the model's active control.
  void SyncFocus();
  // Runs a user action unless the view died meanwhile; then lets the host's module pump.
  void Act(const std::function<void()>& action);
  // True while the view writes model state into widgets (their signals are not the user's).
  bool Syncing() const { return syncing_ > 0; }
  struct SyncScope {
    explicit SyncScope(FormView& v) : view(v) { ++view.syncing_; }
    ~SyncScope() { --view.syncing_; }
    FormView& view;
  };

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Binding& Bind(Control& control, Binding* parent);
  // Drops the bindings of controls taken out of `parent` (without touching them).
  void Unbind(Binding& parent);
  void OnChange(const Change& change);
  void PlaceWindow();
  friend class FormBinding;

  QtUi& ui_;
  Form* form_;
  QPointer<QWidget> hostPanel_;
  QWidget* owner_;
  QPointer<QWidget> window_;
  int listener_ = 0;
  int destroyedListener_ = 0;
  int syncing_ = 0;
  bool focusQueued_ = false;
  QEventLoop* modalLoop_ = nullptr;
  std::unordered_map<const Component*, std::unique_ptr<Binding>> bindings_;
  std::unordered_map<const QObject*, Binding*> widgets_;
};

// Makes the binding of a control kind (one per Kind()); a plain panel for unknown kinds.
std::unique_ptr<Binding> MakeBinding(FormView& view, Control& control, QWidget* parent);

}  // namespace zid
