#pragma once
// Finding a form's controls, components and menu items the way scenarios name them, and
// reading their properties as texts.

#include <optional>
#include <string>
#include <string_view>

#include "platform/form.h"
#include "platform/lists.h"
#include "platform/menus.h"
#include "script/scenario.h"

namespace zid::script {

struct Target {
  Component* component = nullptr;
  Control* control = nullptr;  // set when the target is a control (or the form itself)
  MenuItem* item = nullptr;    // set when the target is a menu item
  PopupMenu* menu = nullptr;   // the menu holding `item`
};

// A word names a control, component or menu item ("window": the form itself); a quoted
// text is a caption. nullopt when nothing matches.
std::optional<Target> FindTarget(Form& form, const Token& name);

// "btnsave (Button)" for messages.
std::string Describe(const Component& component);
// A name as a scenario writes it, for messages: btnsave or "返回(&E)".
std::string NameText(const Token& name);

// The property as a text (booleans "true"/"false", lists one entry a line); nullopt when
// the target has no such property.
std::optional<std::string> ReadProperty(const Target& target, std::string_view property);

// The lookup list while it is shown: the focused list view of the form, else the first
// showing one.
ListView* ShownLookupList(Form& form);

}  // namespace zid::script
