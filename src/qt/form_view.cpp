/*
 * Mirrors a model form as Qt widgets. FormView builds one Binding per control, from the form down,
 * and keys it both by control and by widget. Each change notification from the form is handled by
 * the view itself, by a re-bind of a parent's children, or by the control's binding. User input
 * reaches the model through eventFilter on every watched widget, and each action runs through Act,
 * so a view released mid-action does nothing more. Release ends the view: it unsubscribes, ends
 * any modal loop and deletes the view later.
 */
#include "qt/form_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "qt/key_input.h"
#include "qt/menus.h"
#include "qt/qt_ui.h"
#include "qt/style.h"

namespace zid {

Binding::Binding(FormView& view, Control& model, QWidget* widget)
    : view_(view), model_(model), widget_(widget) {}

QRect Binding::DockArea() const {
  return widget_->rect();
}

// Bounds are in the parent widget's coordinates. An undocked control may extend past the parent's
// dock area.
QRect Binding::Placement(const QRect& parentDockArea) const {
  const Rect& b = model_.Bounds();
  QRect r(b.left, b.top, b.width, b.height);
  // Docked controls stay inside the parent's borders and tab strips.
  if (model_.GetAlign() != Align::None) r = r.intersected(parentDockArea);
  return r;
}

QRect Binding::PlaceChild(const Binding& child) const {
  return child.Placement(DockArea());
}

QWidget* Binding::FocusWidget() const {
  return widget_;
}

Binding::Filtered Binding::Filter(QObject*, QEvent*) {
  return Filtered::Continue;
}

QFont Binding::WidgetFont() const {
  return ToQFont(model_.GetFont());
}

void Binding::SyncAll() {
  FormView::SyncScope scope(view_);
  widget_->setEnabled(model_.Enabled());
  widget_->setFont(WidgetFont());
  widget_->setToolTip(ToQString(model_.Hint()));
  Refresh();
  // The form's own window is never shown or hidden here; ShowWindow and the Shown change handle
  // that.
  if (&model_ != view_.Model()) widget_->setVisible(model_.Visible());
}

void Binding::Apply(const Change& change) {
  FormView::SyncScope scope(view_);
  switch (change.prop) {
    case Prop::Visible:
      if (&model_ != view_.Model()) widget_->setVisible(model_.Visible());
      // A floating control shown again comes up over its siblings.
      if (model_.Visible() && model_.GetAlign() == Align::None) widget_->raise();
      // Siblings that flow around it (tool-bar buttons) move.
      if (Binding* parent = view_.BindingOf(model_.Parent())) view_.Place(*parent);
      break;
    case Prop::Enabled: widget_->setEnabled(model_.Enabled()); break;
    case Prop::TextFont:
      widget_->setFont(WidgetFont());
      Refresh();
      break;
    case Prop::Hint: widget_->setToolTip(ToQString(model_.Hint())); break;
    case Prop::Bounds:
    case Prop::Docking: view_.Place(*this); break;
    default: Refresh(); break;
  }
}

void Binding::ApplyBackground(const QColor& ownColor) {
  const QColor c = ToQColor(model_.GetColor(), ownColor);
  // An invalid colour turns auto-fill off so the parent shows through. A valid one fills Window,
  // Base and Button, covering panels, edit fields and buttons alike.
  if (!c.isValid()) {
    widget_->setAutoFillBackground(false);
    return;
  }
  QPalette p = widget_->palette();
  p.setColor(QPalette::Window, c);
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Button, c);
  widget_->setPalette(p);
  widget_->setAutoFillBackground(true);
}

FormView::FormView(QtUi& ui, Form& form, QWidget* hostPanel, QWidget* ownerWindow)
    : ui_(ui), form_(&form), hostPanel_(hostPanel), owner_(ownerWindow) {
  // With a null parent, Bind places the root widget in the host panel or, failing that, in the
  // owner window.
  Binding& root = Bind(form, nullptr);
  window_ = root.Widget();
  if (hostPanel) {
    hostPanel->installEventFilter(this);  // the embedded window follows the panel's size
  }
  Place(root);
  listener_ = form.SubscribeAll([this](const Change& c) { OnChange(c); });
  // A form destroyed under the view releases it just as a Closed change does.
  destroyedListener_ = form.SubscribeDestroyed([this](Form&) { Release(); });
}

FormView::~FormView() {
  if (form_) {
    form_->UnsubscribeAll(listener_);
    form_->UnsubscribeDestroyed(destroyedListener_);
  }
  // Bindings go first, while their widgets still exist. Deleting the window then deletes its child
  // widgets with it.
  bindings_.clear();
  delete window_.data();
}

Binding* FormView::BindingOf(const Component* c) const {
  const auto it = bindings_.find(c);
  return it == bindings_.end() ? nullptr : it->second.get();
}

Binding* FormView::BindingOfWidget(const QObject* w) const {
  const auto it = widgets_.find(w);
  return it == widgets_.end() ? nullptr : it->second;
}

void FormView::Watch(QWidget* widget, Binding& binding) {
  widgets_[widget] = &binding;
  widget->installEventFilter(this);
}

Binding& FormView::Bind(Control& control, Binding* parent) {
  QWidget* parentWidget = parent ? parent->Widget() : hostPanel_ ? hostPanel_.data() : owner_;
  auto made = MakeBinding(*this, control, parentWidget);
  Binding& b = *made;
  b.parent_ = parent;
  bindings_[&control] = std::move(made);
  Watch(b.Widget(), b);
  // Children are bound, depth first, before this binding's SyncAll.
  for (auto& child : control.Children()) Bind(*child, &b);
  b.SyncAll();
  return b;
}

void FormView::Unbind(Binding& parent) {
  const auto& children = parent.Model().Children();
  std::vector<const Component*> gone;
  // Only direct children of `parent` whose models are gone from its child list are collected.
  // Bindings for children still present are kept.
  for (const auto& [model, b] : bindings_) {
    if (b->parent_ != &parent) continue;
    const bool kept = std::any_of(children.begin(), children.end(),
                                  [m = model](const auto& c) { return c.get() == m; });
    if (!kept) gone.push_back(model);
  }
  // The control went elsewhere: its widgets and those below it go, by their bindings.
  while (!gone.empty()) {
    const Component* model = gone.back();
    gone.pop_back();
    const auto it = bindings_.find(model);
    if (it == bindings_.end()) continue;
    Binding* b = it->second.get();
    for (const auto& [m, child] : bindings_) {
      if (child->parent_ == b) gone.push_back(m);
    }
    widgets_.erase(b->Widget());
    b->Widget()->hide();
    // The widget is hidden at once but deleted later, since this can run from a model action
    // inside one of these widgets' event handlers.
    b->Widget()->deleteLater();
    bindings_.erase(it);
  }
}

void FormView::Place(Binding& binding) {
  Control& m = binding.Model();
  // The form sizes its window instead. A control whose parent has no binding keeps its geometry,
  // but its children are still placed.
  if (&m == form_) {
    PlaceWindow();
  } else if (Binding* parent = BindingOf(m.Parent())) {
    binding.Widget()->setGeometry(parent->PlaceChild(binding));
  }
  for (auto& child : m.Children()) {
    if (Binding* cb = BindingOf(child.get())) Place(*cb);
  }
}

void FormView::PlaceWindow() {
  if (!window_ || !form_) return;
  if (hostPanel_) {
    window_->setGeometry(hostPanel_->rect());
    return;
  }
  const QSize size(form_->Width(), form_->Height());
  // Only a sizeable border leaves the window resizable.
  if (form_->GetBorderStyle() == BorderStyle::Sizeable) {
    window_->resize(size);
  } else {
    window_->setFixedSize(size);
  }
}

void FormView::ShowWindow() {
  if (!form_ || !window_) return;
  PlaceWindow();
  // Placement happens only for a separate window that is not yet visible, so showing it again
  // keeps its current position.
  if (!hostPanel_ && !window_->isVisible()) {
    QWidget* owner = window_->parentWidget();
    QRect around = owner ? owner->window()->frameGeometry() : QRect();
    // By default the window centres over the owner's top-level frame. ScreenCenter, a missing
    // owner or an empty frame use the primary screen instead. Designed uses the form's Left and
    // Top only when there is no owner.
    if (form_->Position() == FormPosition::ScreenCenter || around.isEmpty()) {
      if (QScreen* s = QGuiApplication::primaryScreen()) around = s->availableGeometry();
    }
    if (form_->Position() == FormPosition::Designed && !owner) {
      window_->move(form_->Left(), form_->Top());
    } else {
      QRect r(QPoint(), window_->size());
      r.moveCenter(around.center());
      window_->move(r.topLeft());
    }
  }
  window_->show();
  // The offscreen platform has no window to raise or activate.
  if (!hostPanel_ && QGuiApplication::platformName() != "offscreen") {
    window_->raise();
    window_->activateWindow();
  }
  SyncFocus();
}

int FormView::RunModal() {
  if (!form_ || !window_) return mrNone;
  // Hidden first, because Qt applies a modality change only when the window is shown again.
  window_->hide();
  window_->setWindowModality(Qt::ApplicationModal);
  ShowWindow();
  QEventLoop loop;
  modalLoop_ = &loop;
  while (form_ && form_->ModalResult() == mrNone && form_->Visible() && window_) loop.exec();
  modalLoop_ = nullptr;
  // A form that is gone counts as cancelled.
  const int result = form_ ? form_->ModalResult() : mrCancel;
  if (window_) {
    window_->hide();
    window_->setWindowModality(Qt::NonModal);
  }
  return result;
}

void FormView::SyncFocus() {
  // Requests within one turn collapse into one deferred focus move, made after the model has
  // settled.
  if (focusQueued_) return;
  focusQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    focusQueued_ = false;
    if (!form_) return;
    Control* active = form_->ActiveControl();
    Binding* b = active ? BindingOf(active) : nullptr;
    QWidget* w = b ? b->FocusWidget() : window_.data();
    // With no active control the form itself takes the keys (its key preview acts on
    // them), unless one of its widgets has them already.
    if (!b && (!w || w->isAncestorOf(QApplication::focusWidget()))) return;
    // The scope makes the resulting FocusIn count as the view's own, so it is not reported back to
    // the model.
    if (w->hasFocus() || !w->isVisible()) return;
    SyncScope scope(*this);
    w->setFocus(Qt::OtherFocusReason);
  });
}

void FormView::Act(const std::function<void()>& action) {
  if (!form_) return;
  action();
  ui_.QueuePump();
}

void FormView::OnChange(const Change& change) {
  if (!form_) return;
  const Component* source = change.source;
  if (source == form_) {
    switch (change.prop) {
      // Closed releases the view. A hide or a modal result ends a running modal loop. Showing a
      // modal form is left to RunModal.
      case Prop::Closed: Release(); return;
      case Prop::Shown:
        if (!form_->Visible()) {
          if (window_) window_->hide();
          if (modalLoop_) modalLoop_->quit();
        } else if (!form_->IsModal()) {
          ShowWindow();
        }
        return;
      case Prop::ModalResult:
        if (modalLoop_ && form_->ModalResult() != mrNone) modalLoop_->quit();
        return;
      case Prop::Focus: SyncFocus(); return;
      default: break;
    }
  }
  // A children change drops the bindings of removed controls, binds the new ones, and re-places
  // the parent's whole subtree.
  if (change.prop == Prop::Children) {
    Binding* parent = BindingOf(source);
    if (!parent) return;
    Unbind(*parent);
    for (auto& child : parent->Model().Children()) {
      if (!BindingOf(child.get())) Bind(*child, parent);
    }
    Place(*parent);
    return;
  }
  if (Binding* b = BindingOf(source)) b->Apply(change);
}

void FormView::Release() {
  // A second call does nothing, because form_ is already null.
  if (!form_) return;
  form_->UnsubscribeAll(listener_);
  form_->UnsubscribeDestroyed(destroyedListener_);
  form_ = nullptr;
  if (modalLoop_) modalLoop_->quit();
  if (window_) window_->hide();
  ui_.ViewDied(this);
  deleteLater();
}

bool FormView::eventFilter(QObject* watched, QEvent* event) {
  if (!form_) return false;
  // The host panel is filtered only for its resizes, which refit the embedded window.
  if (watched == hostPanel_ && event->type() == QEvent::Resize) {
    PlaceWindow();
    return false;
  }
  Binding* b = BindingOfWidget(watched);
  if (!b) return false;
  switch (b->Filter(watched, event)) {
    case Binding::Filtered::Taken: return true;
    case Binding::Filtered::PassOn: return false;
    case Binding::Filtered::Continue: break;
  }
  Control& c = b->Model();
  switch (event->type()) {
    case QEvent::KeyPress: {
      bool taken = false;
      // The model decides whether the key is consumed. A consumed key never reaches the widget.
      Act([&] { taken = ForwardKey(c, *static_cast<QKeyEvent*>(event)); });
      return taken;
    }
    case QEvent::InputMethod: {
      auto* ime = static_cast<QInputMethodEvent*>(event);
      if (ime->commitString().isEmpty()) return false;  // composing: the widget shows it
      const std::string text = ToUtf8(ime->commitString());
      // Committed text goes to the model as typing and the event is consumed, so the widget does
      // not insert it itself. The empty event then clears the widget's pre-edit, unless the action
      // released the view.
      Act([&] { c.UserType(text); });
      if (form_) {
        QInputMethodEvent clear;  // ends the composition shown in the widget
        QCoreApplication::sendEvent(watched, &clear);
      }
      return true;
    }
    case QEvent::FocusIn: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Focus set by the view itself, or returning on window activation or after a popup closes,
      // is not the user's move.
      if (!Syncing() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        Act([&] { c.UserFocus(); });
        SyncFocus();
      }
      return false;
    }
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(event);
      const MouseButton button = me->button() == Qt::RightButton    ? MouseButton::Right
                                 : me->button() == Qt::MiddleButton ? MouseButton::Middle
                                                                    : MouseButton::Left;
      const QPoint p = me->position().toPoint();
      // Reported only when the control has an OnMouseDown handler. The press still reaches the
      // widget.
      if (c.OnMouseDown) {
        Act([&] { c.UserMouseDown(button, ToShiftState(me->modifiers()), p.x(), p.y()); });
      }
      return false;
    }
    case QEvent::MouseButtonDblClick:
      if (c.OnDblClick) Act([&] { c.UserDblClick(); });
      return false;
    case QEvent::ContextMenu:
      if (PopupMenu* menu = c.GetPopupMenu()) {
        ShowPopupMenu(*this, *menu, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      }
      return false;
    case QEvent::Close:
      // Closing is left to the form: UserClose runs and the close is ignored, so the window stays
      // until the model hides or releases it.
      if (watched == window_.data()) {
        Act([&] { form_->UserClose(); });
        event->ignore();
        return true;
      }
      return false;
    default: return false;
  }
}

}  // namespace zid
