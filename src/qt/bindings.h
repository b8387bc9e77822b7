#pragma once
// The bindings of the control kinds, grouped by file; each maker returns null for a kind
// that is not its own.

#include <QString>
#include <memory>
#include <string>

#include "qt/form_view.h"

class QKeyEvent;

namespace zid {

std::unique_ptr<Binding> MakeFormBinding(FormView& view, Control& control, QWidget* parent);
std::unique_ptr<Binding> MakeBasicBinding(FormView& view, Control& control, QWidget* parent);
std::unique_ptr<Binding> MakeButtonBinding(FormView& view, Control& control, QWidget* parent);
std::unique_ptr<Binding> MakeEditBinding(FormView& view, Control& control, QWidget* parent);
std::unique_ptr<Binding> MakeListBinding(FormView& view, Control& control, QWidget* parent);
std::unique_ptr<Binding> MakeTreeBinding(FormView& view, Control& control, QWidget* parent);
std::unique_ptr<Binding> MakeGridBinding(FormView& view, Control& control, QWidget* parent);

// A caption without its accelerator marks ("&&" stays one "&"), for texts Qt shows as is.
QString PlainCaption(const std::string& caption);
// Keys that command rather than edit (Enter, Esc, F-keys, Ctrl or Alt combinations): widgets
// that edit on their own still hand these to the model.
bool IsCommandKey(const QKeyEvent& event);
// A solid fill for kinds that paint themselves.
void SetBackground(QWidget& widget, const QColor& color);

}  // namespace zid
