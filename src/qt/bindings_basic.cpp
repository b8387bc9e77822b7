// Forms and the static and container kinds: panel, group box, label, splitter, shape,
// animation.

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <cstring>

#include "platform/basic_controls.h"
#include "qt/animation_frames.h"
#include "qt/bindings.h"
#include "qt/style.h"

namespace zid {
namespace {

// --- Form ---------------------------------------------------------------------------

class FormWidget : public QWidget {
 public:
  using QWidget::QWidget;
  // Set by FormBinding::ApplyWindowFlags. When true, the form paints a one-pixel grey outline;
  // this is used for a titleless window that still has a border.
  bool thinFrame = false;
  // Also set by ApplyWindowFlags from the model, and only honoured while the widget is a top-level
  // window.
  bool dragByClientArea = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!thinFrame) return;
    QPainter p(this);
    p.setPen(QColor(100, 100, 100));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  // A window without a title bar that is dragged by its client area: a press on the form
  // itself (or on a label, which passes its presses on) moves the window while held.
  void mousePressEvent(QMouseEvent* e) override {
    // Any other button, or a form that is not a window, keeps Qt's normal press handling.
    if (!dragByClientArea || e->button() != Qt::LeftButton || !isWindow()) {
      QWidget::mousePressEvent(e);
      return;
    }
    e->accept();
    // When the window manager accepts a system move, it tracks the drag itself and the manual
    // fallback below stays off.
    if (windowHandle() && windowHandle()->startSystemMove()) return;  // the window manager's
    // The offset from the window's position to the cursor, so that mouseMoveEvent keeps the
    // grabbed point under the pointer. For example, a window at (100,100) pressed at (130,110)
    // gives (30,10).
    dragFrom_ = e->globalPosition().toPoint() - pos();
    dragging_ = true;
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!dragging_) return QWidget::mouseMoveEvent(e);
    move(e->globalPosition().toPoint() - dragFrom_);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Any button release ends a manual drag.
    dragging_ = false;
    QWidget::mouseReleaseEvent(e);
  }

 private:
  bool dragging_ = false;
  QPoint dragFrom_;
};

// Binds the model's form to a FormWidget. A view that is embedded never gets window flags, so its
// form stays a child widget.
class FormBinding : public Binding {
 public:
  FormBinding(FormView& view, Form& form, QWidget* parent)
      : Binding(view, form, new FormWidget(parent)), form_(form) {
    if (!view.Embedded()) ApplyWindowFlags();
    // Strong focus lets the form itself take keyboard focus by tab and by click.
    widget_->setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void Refresh() override {
    // Every refresh reapplies the title, the background and the window flags, so model changes to
    // border style, title bar or stay-on-top show on the next refresh.
    widget_->setWindowTitle(PlainCaption(form_.Caption()));
    ApplyBackground(ToQColor(clBtnFace));
    if (!view_.Embedded()) ApplyWindowFlags();
    widget_->update();
  }

 private:
  void ApplyWindowFlags() {
    // A form with a parent widget becomes a dialog; one without a parent becomes a plain top-level
    // window.
    Qt::WindowFlags flags = widget_->parentWidget() ? Qt::Dialog : Qt::Window;
    // There is no title bar when the border style is None or when the model turns the title bar
    // off.
    const bool noTitle = form_.GetBorderStyle() == BorderStyle::None || !form_.TitleBar();
    if (noTitle) {
      flags |= Qt::FramelessWindowHint;
    } else {
      // The module's windows are dialogs: a title and at most a close box, never the
      // minimise and maximise buttons a window manager gives by default.
      flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      if (form_.TitleBarButtons()) flags |= Qt::WindowCloseButtonHint;
    }
    if (form_.StayOnTop()) flags |= Qt::WindowStaysOnTopHint;
    auto* w = static_cast<FormWidget*>(widget_);
    // A titleless form keeps a visible edge only through the thin frame FormWidget paints, and
    // only when its border style is not None.
    w->thinFrame = noTitle && form_.GetBorderStyle() != BorderStyle::None;
    w->dragByClientArea = form_.DragByClientArea();
    // Setting window flags hides the widget in Qt. So the call is skipped when nothing changed,
    // and a window that was visible is shown again.
    if (widget_->windowFlags() == flags) return;
    const bool shown = widget_->isVisible();
    widget_->setWindowFlags(flags);
    if (shown) widget_->show();
  }
  Form& form_;
};

// --- Panel ---------------------------------------------------------------------------

int BevelWidth(Bevel b) {
  // One pixel for each bevel that is drawn, matching the single pair of lines per bevel in
  // PanelWidget; DockArea adds these up.
  return b == Bevel::None ? 0 : 1;
}

class PanelWidget : public QWidget {
 public:
  PanelWidget(QWidget* parent, Panel& model) : QWidget(parent), model_(model) {}

 protected:
  // Paints from the outside in, shrinking r after each layer so that the caption is laid out
  // inside all borders.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QRect r = rect();
    const auto bevel = [&](Bevel b) {
      if (b == Bevel::None) return;
      const QColor light(255, 255, 255), dark(160, 160, 160);
      // A raised bevel is light on top and left and dark on bottom and right; a lowered bevel
      // swaps the two colours.
      const QColor& tl = b == Bevel::Raised ? light : dark;
      const QColor& br = b == Bevel::Raised ? dark : light;
      p.setPen(tl);
      p.drawLine(r.topLeft(), r.topRight());
      p.drawLine(r.topLeft(), r.bottomLeft());
      p.setPen(br);
      p.drawLine(r.bottomLeft(), r.bottomRight());
      p.drawLine(r.topRight(), r.bottomRight());
      r.adjust(1, 1, -1, -1);
    };
    // Only a flat panel with a set border colour gets the single outline. Every other panel draws
    // an outer bevel, then a gap of BorderWidth, then an inner bevel.
    if (model_.Flat() && IsSet(model_.BorderColor())) {
      p.setPen(ToQColor(model_.BorderColor()));
      p.drawRect(rect().adjusted(0, 0, -1, -1));
      r.adjust(1, 1, -1, -1);
    } else {
      bevel(model_.BevelOuter());
      // For example, two raised bevels with BorderWidth 2 leave the caption area inset by 1 + 2 +
      // 1 = 4 pixels.
      r.adjust(model_.BorderWidth(), model_.BorderWidth(), -model_.BorderWidth(),
               -model_.BorderWidth());
      bevel(model_.BevelInner());
    }
    if (model_.Caption().empty()) return;
    // The caption is always centred vertically; only its horizontal placement follows the model.
    int align = Qt::AlignVCenter;
    switch (model_.Alignment()) {
      case TextAlign::Left: align |= Qt::AlignLeft; break;
      case TextAlign::Right: align |= Qt::AlignRight; break;
      case TextAlign::Center: align |= Qt::AlignHCenter; break;
    }
    p.setPen(ToQColor(model_.GetFont().color, Qt::black));
    // Two pixels of padding on the left and right keep the text off the bevels.
    p.drawText(r.adjusted(2, 0, -2, 0), align, PlainCaption(model_.Caption()));
  }

 private:
  Panel& model_;
};

class PanelBinding : public Binding {
 public:
  PanelBinding(FormView& view, Panel& panel, QWidget* parent)
      : Binding(view, panel, new PanelWidget(parent, panel)), panel_(panel) {}
  // The inner rectangle that children dock into, inset by the border thickness the painter draws.
  // For example, a raised outer bevel, a lowered inner bevel and BorderWidth 3 give 1 + 3 + 1 = 5
  // pixels on each side.
  QRect DockArea() const override {
    const int inset = panel_.Flat() ? (IsSet(panel_.BorderColor()) ? 1 : 0)
                                    : BevelWidth(panel_.BevelOuter()) + panel_.BorderWidth() +
                                          BevelWidth(panel_.BevelInner());
    return widget_->rect().adjusted(inset, inset, -inset, -inset);
  }

 protected:
  void Refresh() override {
    ApplyBackground(ToQColor(clBtnFace));
    // Only a repaint is needed, because paintEvent reads the bevels and caption fresh from the
    // model.
    widget_->update();
  }

 private:
  Panel& panel_;
};

// --- Group box -------------------------------------------------------------------------

class GroupBoxBinding : public Binding {
 public:
  GroupBoxBinding(FormView& view, Control& model, QWidget* parent)
      : Binding(view, model, new QGroupBox(parent)) {}
  // Children dock into the group box's contents rectangle rather than its whole area.
  QRect DockArea() const override { return widget_->contentsRect(); }

 protected:
  void Refresh() override {
    static_cast<QGroupBox*>(widget_)->setTitle(PlainCaption(model_.Caption()));
    ApplyBackground();
  }
};

// --- Label -----------------------------------------------------------------------------

class LabelBinding : public Binding {
 public:
  LabelBinding(FormView& view, Label& label, QWidget* parent)
      : Binding(view, label, new QLabel(parent)), label_(label) {}
  // An auto-sized label with no alignment keeps the position the base placement chose but takes
  // Qt's preferred size for its current text. An aligned label keeps its docked size.
  QRect Placement(const QRect& parentDockArea) const override {
    QRect r = Binding::Placement(parentDockArea);
    if (label_.AutoSize() && label_.GetAlign() == Align::None) {
      r.setSize(widget_->sizeHint());
    }
    return r;
  }

 protected:
  void Refresh() override {
    auto* l = static_cast<QLabel*>(widget_);
    l->setText(PlainCaption(label_.Caption()));
    l->setWordWrap(label_.WordWrap());
    Qt::Alignment a = Qt::AlignVCenter;
    // An auto-sized label is aligned to the top, since its height follows the text.
    if (label_.AutoSize()) a = Qt::AlignTop;
    switch (label_.Alignment()) {
      case TextAlign::Left: a |= Qt::AlignLeft; break;
      case TextAlign::Right: a |= Qt::AlignRight; break;
      case TextAlign::Center: a |= Qt::AlignHCenter; break;
    }
    l->setAlignment(a);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, ToQColor(label_.GetFont().color, Qt::black));
    l->setPalette(p);
    // A transparent label does not fill its background, so whatever is behind it shows through.
    if (label_.Transparent()) {
      l->setAutoFillBackground(false);
    } else {
      ApplyBackground(ParentColor());  // an opaque label paints its parent's colour
    }
    // This runs after setText, so the sizeHint used in Placement already reflects the new caption.
    view_.Place(*this);  // an auto-sized label follows its text
  }

 private:
  // Walks up the parent chain to the nearest control with a set colour. For example, a label in a
  // panel with no colour, on a form with a colour, takes the form's colour; with no colour
  // anywhere it uses the button face.
  QColor ParentColor() const {
    for (const Control* c = label_.Parent(); c; c = c->Parent()) {
      if (IsSet(c->GetColor())) return ToQColor(c->GetColor());
    }
    return ToQColor(clBtnFace);
  }
  Label& label_;
};

// --- Splitter --------------------------------------------------------------------------

class SplitterWidget : public QWidget {
 public:
  SplitterWidget(QWidget* parent, FormView& view, Splitter& model)
      : QWidget(parent), view_(view), model_(model) {}
  // A splitter docked left or right is dragged sideways; any other alignment is dragged up and
  // down.
  void SyncCursor() {
    const bool horizontal = model_.GetAlign() == Align::Left || model_.GetAlign() == Align::Right;
    setCursor(horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // Remembers the press point in global coordinates, which do not change when the splitter
    // widget itself moves.
    if (e->button() == Qt::LeftButton) last_ = e->globalPosition().toPoint(), dragging_ = true;
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // Moves are ignored once the view is no longer alive, so no model change goes through a dead
    // view.
    if (!dragging_ || !view_.Alive()) return;
    const QPoint now = e->globalPosition().toPoint();
    const bool horizontal = model_.GetAlign() == Align::Left || model_.GetAlign() == Align::Right;
    // Only the axis the splitter works along counts. For example, a left-aligned splitter pressed
    // at x 200 and moved to x 207 sends 7.
    const int delta = horizontal ? now.x() - last_.x() : now.y() - last_.y();
    if (delta == 0) return;
    // last_ moves only when a delta is sent, so each call to UserDrag gets just the movement since
    // the previous call.
    last_ = now;
    Splitter& s = model_;
    // The model change runs through the view's Act, with the model captured by reference and the
    // delta by value.
    view_.Act([&s, delta] { s.UserDrag(delta); });
  }
  void mouseReleaseEvent(QMouseEvent*) override { dragging_ = false; }

 private:
  FormView& view_;
  Splitter& model_;
  QPoint last_;
  bool dragging_ = false;
};

class SplitterBinding : public Binding {
 public:
  SplitterBinding(FormView& view, Splitter& s, QWidget* parent)
      : Binding(view, s, new SplitterWidget(parent, view, s)) {}

 protected:
  void Refresh() override {
    static_cast<SplitterWidget*>(widget_)->SyncCursor();
    ApplyBackground();
  }
};

// --- Shape -----------------------------------------------------------------------------

class ShapeWidget : public QWidget {
 public:
  ShapeWidget(QWidget* parent, Shape& model) : QWidget(parent), model_(model) {
    // Mouse events pass through to whatever lies beneath, so a shape never takes clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Pen and brush colours fall back to black and white when unset. The Clear style draws only
    // the outline.
    p.setPen(ToQColor(model_.PenColor(), Qt::black));
    const QColor brush = ToQColor(model_.BrushColor(), Qt::white);
    switch (model_.GetBrushStyle()) {
      case BrushStyle::Solid: p.setBrush(brush); break;
      case BrushStyle::Clear: p.setBrush(Qt::NoBrush); break;
      case BrushStyle::DiagCross: p.setBrush(QBrush(brush, Qt::DiagCrossPattern)); break;
    }
    // The rectangle is shrunk by one pixel on the right and bottom so that the one-pixel pen stays
    // inside the widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    switch (model_.GetShape()) {
      case ShapeKind::Rectangle: p.drawRect(r); break;
      case ShapeKind::RoundRect: p.drawRoundedRect(r, 4, 4); break;
      case ShapeKind::Ellipse: p.drawEllipse(r); break;
    }
  }

 private:
  Shape& model_;
};

class ShapeBinding : public Binding {
 public:
  ShapeBinding(FormView& view, Shape& s, QWidget* parent)
      : Binding(view, s, new ShapeWidget(parent, s)) {}

 protected:
  // Nothing to copy over: the shape is read from the model on every paint.
  void Refresh() override { widget_->update(); }
};

// --- Animation -------------------------------------------------------------------------

class AnimationWidget : public QWidget {
 public:
  AnimationWidget(QWidget* parent, Animation& model) : QWidget(parent), model_(model) {
    // Each tick advances the frame counter and repaints. The counter keeps growing, and paintEvent
    // wraps it to the clip's length.
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      ++frame_;
      update();
    });
  }
  void Sync() {
    // The clip is reloaded only when the file name changes, so repeated refreshes don't reread the
    // file. An empty name or an unreadable file leaves an empty clip, and the built-in drawing is
    // used.
    if (loadedFile_ != model_.FileName()) {
      loadedFile_ = model_.FileName();
      clip_ = loadedFile_.empty() ? AnimationClip() : LoadAnimationFile(loadedFile_);
    }
    // The built-in animation ticks every 90 ms. A file's frame time is raised to at least 20 ms,
    // so a 10 ms clip runs at 20 ms.
    const int interval = clip_.frames.empty() ? 90 : std::max(20, clip_.frameMs);
    // The interval is set only when the timer starts. A new file's frame time therefore takes
    // effect only after the animation is stopped and started again.
    if (model_.Active() && !timer_.isActive()) timer_.start(interval);
    if (!model_.Active()) timer_.stop();
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (!clip_.frames.empty()) {
      // Taking frame_ modulo the frame count loops the clip; for example, tick 25 of a 10-frame
      // clip shows frame 5. Images are drawn unscaled at the top-left.
      const QImage& img = clip_.frames[static_cast<size_t>(frame_) % clip_.frames.size()];
      p.drawImage(QPoint(0, 0), img);
      return;
    }
    // Without frames, the built-in drawing is scaled to fill the widget.
    DrawBuiltInAnimation(p, rect(), model_.Common(), frame_);
  }

 private:
  Animation& model_;
  QTimer timer_;
  int frame_ = 0;
  std::string loadedFile_;
  AnimationClip clip_;
};

class AnimationBinding : public Binding {
 public:
  AnimationBinding(FormView& view, Animation& a, QWidget* parent)
      : Binding(view, a, new AnimationWidget(parent, a)) {}

 protected:
  void Refresh() override { static_cast<AnimationWidget*>(widget_)->Sync(); }
};

}  // namespace

std::unique_ptr<Binding> MakeFormBinding(FormView& view, Control& control, QWidget* parent) {
  // The kind name must match exactly.
  if (std::strcmp(control.Kind(), "Form") != 0) return nullptr;
  return std::make_unique<FormBinding>(view, static_cast<Form&>(control), parent);
}

std::unique_ptr<Binding> MakeBasicBinding(FormView& view, Control& control, QWidget* parent) {
  const std::string_view kind = control.Kind();
  if (kind == "Panel") {
    return std::make_unique<PanelBinding>(view, static_cast<Panel&>(control), parent);
  }
  // A group box needs no typed model, so the control is passed as it is.
  if (kind == "GroupBox") return std::make_unique<GroupBoxBinding>(view, control, parent);
  if (kind == "Label") {
    return std::make_unique<LabelBinding>(view, static_cast<Label&>(control), parent);
  }
  if (kind == "Splitter") {
    return std::make_unique<SplitterBinding>(view, static_cast<Splitter&>(control), parent);
  }
  if (kind == "Shape") {
    return std::make_unique<ShapeBinding>(view, static_cast<Shape&>(control), parent);
  }
  if (kind == "Animation") {
    return std::make_unique<AnimationBinding>(view, static_cast<Animation&>(control), parent);
  }
  // Kinds not handled here fall through to the next maker in MakeBinding.
  return nullptr;
}

}  // namespace zid
