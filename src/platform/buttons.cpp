/*
 * Handles clicks for buttons, check boxes and tool buttons, and adds sized buttons to tool bars.
 */
#include "platform/buttons.h"

#include "platform/form.h"
#include "platform/menus.h"

namespace zid {

void Button::Click() {
  // A modal result is set on the owning form before the click event; a button with no owner form
  // only fires the click.
  if (modalResult_ != mrNone) {
    if (Form* f = OwnerForm()) f->SetModalResult(modalResult_);
  }
  Control::Click();
}

void CheckBox::SetChecked(bool v) {
  // When Assign returns false, no click event is raised.
  if (!Assign(checked_, v, Prop::Checked)) return;
  Control::Click();
}

// Toggling goes through SetChecked, which raises the click event, so that event comes once per
// click.
void CheckBox::Click() {
  SetChecked(!checked_);
}

void ToolButton::Click() {
  // Separators ignore clicks, and Check-style buttons flip their down state before the click
  // event.
  if (style_ == ToolButtonStyle::Separator) return;
  if (style_ == ToolButtonStyle::Check) SetDown(!down_);
  Control::Click();
}

PopupMenu* ToolButton::UserDropDown() {
  if (!CanAct() || !dropdownMenu_) return nullptr;
  return dropdownMenu_;
}

ToolButton& ToolBar::AddButton(std::string name, std::string caption, int imageIndex,
                               ToolButtonStyle style) {
  ToolButton& b = Add<ToolButton>(std::move(name), style);
  b.SetCaption(std::move(caption));
  b.SetImageIndex(imageIndex);
  // New buttons take the bar's button width and height at position 0,0.
  b.SetBounds({0, 0, buttonWidth_, buttonHeight_});
  return b;
}

ToolButton& ToolBar::AddSeparator(std::string name, int width) {
  ToolButton& b = Add<ToolButton>(std::move(name), ToolButtonStyle::Separator);
  b.SetBounds({0, 0, width, buttonHeight_});
  return b;
}

}  // namespace zid
