/*
 * Chooses the binding for a control by asking each kind's maker in turn. Also holds small helpers
 * shared by the bindings: captions without accelerator marks, detection of command keys, and solid
 * backgrounds.
 */
#include "qt/bindings.h"

#include <QKeyEvent>

namespace zid {

std::unique_ptr<Binding> MakeBinding(FormView& view, Control& control, QWidget* parent) {
  using Maker = std::unique_ptr<Binding> (*)(FormView&, Control&, QWidget*);
  // Makers are asked in this order and the first non-null result wins, so a kind claimed by two
  // makers gets the earlier one.
  for (Maker make : {MakeFormBinding, MakeBasicBinding, MakeButtonBinding, MakeEditBinding,
                     MakeListBinding, MakeTreeBinding, MakeGridBinding}) {
    if (auto b = make(view, control, parent)) return b;
  }
  // A kind without a binding of its own still takes its place and holds its children.
  auto* w = new QWidget(parent);
  return std::make_unique<Binding>(view, control, w);
}

QString PlainCaption(const std::string& caption) {
  QString out;
  const QString in = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
  for (qsizetype i = 0; i < in.size(); ++i) {
    if (in[i] == '&') {
      // For example, "&Save && Exit" becomes "Save & Exit"; a lone trailing & is dropped.
      if (i + 1 < in.size() && in[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += in[i];
  }
  return out;
}

bool IsCommandKey(const QKeyEvent& event) {
  const int k = event.key();
  // Any key pressed with Ctrl or Alt counts, including Ctrl with a plain letter.
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return true;
  return k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape ||
         (k >= Qt::Key_F1 && k <= Qt::Key_F12);
}

void SetBackground(QWidget& widget, const QColor& color) {
  // An invalid colour leaves the widget's palette and fill untouched.
  if (!color.isValid()) return;
  QPalette p = widget.palette();
  p.setColor(QPalette::Window, color);
  widget.setPalette(p);
  widget.setAutoFillBackground(true);
}

}  // namespace zid
