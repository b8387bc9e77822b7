// Push buttons, check boxes, tool bars and tool buttons.

#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "platform/buttons.h"
#include "platform/menus.h"
#include "qt/bindings.h"
#include "qt/icons.h"
#include "qt/menus.h"
#include "qt/style.h"

namespace zid {
namespace {

// The colour's #rrggbb name, for use in style sheets.
QString Css(const QColor& c) {
  return c.name();
}

class ButtonBinding : public Binding {
 public:
  ButtonBinding(FormView& view, Button& button, QWidget* parent)
      : Binding(view, button, new QPushButton(parent)), button_(button) {
    auto* b = static_cast<QPushButton*>(widget_);
    // Auto-default is off, so Qt's dialog handling of Enter never clicks this button on its own.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::StrongFocus);
    // The view is the context object, so this connection ends when the view is destroyed.
    QObject::connect(b, &QPushButton::clicked, &view, [this] {
      // Signals raised while the view copies model state into widgets are not user clicks, and are
      // ignored.
      if (view_.Syncing()) return;
      view_.Act([this] { button_.UserClick(); });
      // Refresh runs only while the view is still alive after the click, and brings the model's
      // resulting state back into the widget.
      if (view_.Alive()) Refresh();
    });
  }
  Filtered Filter(QObject*, QEvent* e) override {
    // Space clicks the focused button, as it does for the user everywhere.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
      view_.Act([this] { button_.UserClick(); });
      return Filtered::Taken;
    }
    return Filtered::Continue;
  }

 protected:
  QFont WidgetFont() const override { return ToCaptionFont(model_.GetFont()); }

  void Refresh() override {
    auto* b = static_cast<QPushButton*>(widget_);
    // The scope marks the view as syncing for the rest of Refresh, so the state set below is not
    // treated as user clicks.
    FormView::SyncScope scope(view_);
    b->setText(ToQString(button_.Caption()));
    // A button is checkable only while Down, so the model's pressed state shows as checked and a
    // normal button cannot be toggled by Qt.
    b->setCheckable(button_.Down());
    b->setChecked(button_.Down());
    b->setCursor(button_.HandCursor() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A non-flat button keeps the native look; only flat buttons get the style sheet below.
    if (!button_.Flat()) {
      ApplyBackground();
      return;
    }
    const QColor back = ToQColor(button_.GetColor(), QColor(240, 240, 240));
    const QColor border = ToQColor(button_.BorderColor(), QColor(120, 120, 120));
    // Unset focus and hover colours fall back to the border colour. For example, a flat button
    // with only a border colour shows that same border in every state.
    const QColor focus = ToQColor(button_.FocusColor(), border);
    const QColor hover = ToQColor(button_.HighlightColor(), border);
    const QColor text = ToQColor(button_.GetFont().color, Qt::black);
    // Placeholders follow meaning rather than argument order: %1 back, %2 border, %3 focus, %4
    // hover, %5 text.
    b->setStyleSheet(QString("QPushButton { background: %1; border: 1px solid %2; color: %5; }"
                             "QPushButton:hover { border: 1px solid %4; }"
                             "QPushButton:focus { border: 1px solid %3; }"
                             "QPushButton:pressed, QPushButton:checked { background: %2; }"
                             "QPushButton:disabled { color: #909090; }")
                         .arg(Css(back), Css(border), Css(focus), Css(hover), Css(text)));
  }

 private:
  Button& button_;
};

class CheckBoxBinding : public Binding {
 public:
  CheckBoxBinding(FormView& view, CheckBox& box, QWidget* parent)
      : Binding(view, box, new QCheckBox(parent)), box_(box) {
    QObject::connect(static_cast<QCheckBox*>(widget_), &QCheckBox::clicked, &view, [this] {
      if (view_.Syncing()) return;
      view_.Act([this] { box_.UserClick(); });
      if (view_.Alive()) Refresh();
    });
  }

 protected:
  QFont WidgetFont() const override { return ToCaptionFont(model_.GetFont()); }

  void Refresh() override {
    auto* b = static_cast<QCheckBox*>(widget_);
    // As for push buttons, the scope stops setChecked from reaching the clicked handler as a user
    // action.
    FormView::SyncScope scope(view_);
    b->setText(ToQString(box_.Caption()));
    b->setChecked(box_.Checked());
    ApplyBackground();
  }

 private:
  CheckBox& box_;
};

// --- Tool bar ----------------------------------------------------------------------------

constexpr int kDropDownArrowWidth = 14;

class ToolBarBinding : public Binding {
 public:
  ToolBarBinding(FormView& view, ToolBar& bar, QWidget* parent)
      : Binding(view, bar, new QWidget(parent)), bar_(bar) {}
  // Buttons flow left to right at the bar's button size; a button marked Wrap ends its row
  // (also while hidden, so that the rows stay the ones designed).
  QRect PlaceChild(const Binding& child) const override {
    // Walks the bar's children in order until it reaches the requested one. For example, with
    // button width 23, button A, an 8-pixel separator and button B: A sits at x 0, the separator
    // at 23 and B at 31.
    int x = 0, y = 0;
    for (const auto& c : bar_.Children()) {
      // Relies on every child of a tool bar being a ToolButton.
      const auto* b = static_cast<const ToolButton*>(c.get());
      const bool separator = b->Style() == ToolButtonStyle::Separator;
      // A drop-down button has its arrow beside the button's face, as the classic bars do.
      const int arrow = b->Style() == ToolButtonStyle::DropDown ? kDropDownArrowWidth : 0;
      const int w = separator ? b->Width() : bar_.ButtonWidth() + arrow;
      if (c.get() == &child.Model()) return QRect(x, y, w, bar_.ButtonHeight());
      if (b->Visible()) x += w;
      // Wrap resets x after this button, so the wrapping button stays at the end of its row and
      // the next button starts the row below.
      if (b->Wrap()) x = 0, y += bar_.ButtonHeight();
    }
    // A child not found among the bar's children gets an empty rectangle.
    return {};
  }

 protected:
  void Refresh() override {
    ApplyBackground(ToQColor(clBtnFace));
    view_.Place(*this);
  }

 private:
  ToolBar& bar_;
};

class SeparatorWidget : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // An etched vertical line: grey, with white one pixel to its right, in the middle of the
  // separator and 4 pixels short of each end.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int x = width() / 2;
    p.setPen(QColor(170, 170, 170));
    p.drawLine(x - 1, 4, x - 1, height() - 4);
    p.setPen(Qt::white);
    p.drawLine(x, 4, x, height() - 4);
  }
};

class ToolButtonBinding : public Binding {
 public:
  ToolButtonBinding(FormView& view, ToolButton& button, QWidget* parent)
      : Binding(view, button, MakeWidget(button, parent)), button_(button) {
    auto* tb = qobject_cast<QToolButton*>(widget_);
    // A separator is not a QToolButton, so it gets no click or menu handling.
    if (!tb) return;
    // No focus, so clicking a tool button leaves keyboard focus where it was.
    tb->setFocusPolicy(Qt::NoFocus);
    QObject::connect(tb, &QToolButton::clicked, &view, [this] {
      if (view_.Syncing()) return;
      view_.Act([this] { button_.UserClick(); });
      if (view_.Alive()) Refresh();
    });
    if (button.Style() == ToolButtonStyle::DropDown) {
      // This popup mode splits the button: the face clicks and the arrow opens the menu.
      tb->setPopupMode(QToolButton::MenuButtonPopup);
      auto* menu = new QMenu(tb);
      tb->setMenu(menu);
      // The arrow asks the model for the menu; it is shown as the model's pop-up menus are.
      QObject::connect(menu, &QMenu::aboutToShow, &view, [this, tb, menu] {
        // The Qt menu only serves as a trigger. Closing it is queued because the menu is still
        // opening, and the model's own menu is shown below the button in its place.
        QMetaObject::invokeMethod(menu, "close", Qt::QueuedConnection);
        PopupMenu* m = nullptr;
        // m stays null when the model offers no menu, and then nothing is shown.
        view_.Act([&] { m = button_.UserDropDown(); });
        if (m && view_.Alive()) ShowPopupMenu(view_, *m, tb->mapToGlobal(tb->rect().bottomLeft()));
      });
    }
  }

 protected:
  QFont WidgetFont() const override { return ToCaptionFont(model_.GetFont()); }

  void Refresh() override {
    auto* tb = qobject_cast<QToolButton*>(widget_);
    if (!tb) return;
    FormView::SyncScope scope(view_);
    const auto* bar = static_cast<const ToolBar*>(button_.Parent());
    tb->setText(ToQString(button_.Caption()));
    // Icons come from the parent bar's image list; without a bar, a null list is passed.
    tb->setIcon(ImageIcon(bar ? bar->Images() : nullptr, button_.ImageIndex()));
    tb->setIconSize(QSize(16, 16));
    tb->setToolButtonStyle(bar && bar->ShowCaptions() ? Qt::ToolButtonTextUnderIcon
                                                      : Qt::ToolButtonIconOnly);
    // A button with no bar, or on a flat bar, is raised only on hover.
    tb->setAutoRaise(!bar || bar->Flat());
    tb->setCheckable(button_.Style() == ToolButtonStyle::Check);
    // setChecked has no effect on a button that is not checkable, so Down shows only on
    // Check-style buttons.
    tb->setChecked(button_.Down());
    view_.Place(*this);
  }

 private:
  // The widget type is chosen once, at construction: separators are plain painted widgets and
  // every other style is a QToolButton. A style changed later does not swap the widget.
  static QWidget* MakeWidget(ToolButton& b, QWidget* parent) {
    if (b.Style() == ToolButtonStyle::Separator) return new SeparatorWidget(parent);
    return new QToolButton(parent);
  }
  ToolButton& button_;
};

}  // namespace

std::unique_ptr<Binding> MakeButtonBinding(FormView& view, Control& control, QWidget* parent) {
  const std::string_view kind = control.Kind();
  if (kind == "Button") {
    return std::make_unique<ButtonBinding>(view, static_cast<Button&>(control), parent);
  }
  if (kind == "CheckBox") {
    return std::make_unique<CheckBoxBinding>(view, static_cast<CheckBox&>(control), parent);
  }
  if (kind == "ToolBar") {
    return std::make_unique<ToolBarBinding>(view, static_cast<ToolBar&>(control), parent);
  }
  if (kind == "ToolButton") {
    return std::make_unique<ToolButtonBinding>(view, static_cast<ToolButton&>(control), parent);
  }
  // Kinds not handled here go on to the next maker.
  return nullptr;
}

}  // namespace zid
