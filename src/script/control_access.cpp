/*
 * Lets a script find a form's control, component or menu item by name or caption, and read its
 * properties as text. FindTarget resolves a name token to a Target. ReadProperty then tries menu
 * item properties, popup menu lists, list-like controls and finally the common Control properties,
 * in that order; a property that no step knows gives nullopt. Booleans read as "true" or "false",
 * numbers as decimal text and lists as lines joined by newlines.
 */
#include "script/control_access.h"

#include <functional>

#include "platform/buttons.h"
#include "platform/data_grid.h"
#include "platform/edits.h"
#include "platform/string_grid.h"
#include "platform/tabs.h"
#include "platform/tree_view.h"

namespace zid::script {
namespace {

std::string Bool(bool v) {
  return v ? "true" : "false";
}

// Joins with newlines and no trailing one: {"a","b"} gives "a\nb", and an empty list gives an
// empty string.
std::string Lines(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& i : items) out += (out.empty() ? "" : "\n") + i;
  return out;
}

// The first popup menu in component order that has the item wins, and the target's component and
// item are both that item.
std::optional<Target> FindMenuItem(Form& form, std::string_view nameOrCaption) {
  for (const auto& c : form.Components()) {
    if (auto* menu = dynamic_cast<PopupMenu*>(c.get())) {
      if (MenuItem* item = menu->Find(nameOrCaption)) return Target{item, nullptr, item, menu};
    }
  }
  return std::nullopt;
}

void CollectNodes(const TreeView& tree, const std::function<bool(const TreeNode&)>& keep,
                  std::vector<std::string>& out) {
  for (int i = 0; i < tree.Count(); ++i) {
    const TreeNode* node = tree.NodeAt(i);
    if (keep(*node)) out.push_back(node->Text());
  }
}

// Property names are compared exactly, so they must arrive in lower case. When a type lacks the
// asked name, this returns nullopt, and ReadProperty then tries the Control properties.
std::optional<std::string> ListProperty(const Target& t, std::string_view p) {
  Component* c = t.component;
  if (auto* combo = dynamic_cast<ComboBox*>(c)) {
    if (p == "items") return Lines(combo->Items());
    if (p == "itemindex") return std::to_string(combo->ItemIndex());
    if (p == "rowcount") return std::to_string(combo->Items().size());
  } else if (auto* tabs = dynamic_cast<TabControl*>(c)) {
    if (p == "items") return Lines(tabs->Tabs());
    if (p == "tabindex" || p == "itemindex") return std::to_string(tabs->TabIndex());
  } else if (auto* book = dynamic_cast<Notebook*>(c)) {
    if (p == "tabindex" || p == "itemindex") return std::to_string(book->PageIndex());
  } else if (auto* list = dynamic_cast<ListView*>(c)) {
    // Each row is the first column's text followed by its sub-items, separated by tabs; all rows
    // are built before the property name is checked.
    std::vector<std::string> rows;
    for (int i = 0; i < list->Count(); ++i) {
      std::string row = list->CellText(i, 0);
      for (const auto& sub : list->Items()[static_cast<size_t>(i)].subItems) row += "\t" + sub;
      rows.push_back(std::move(row));
    }
    if (p == "items") return Lines(rows);
    if (p == "itemindex" || p == "row") return std::to_string(list->ItemIndex());
    if (p == "rowcount") return std::to_string(list->Count());
    if (p == "colcount") return std::to_string(list->Columns().size());
  } else if (auto* checks = dynamic_cast<CheckListBox*>(c)) {
    std::vector<std::string> all, ticked;
    for (int i = 0; i < checks->Count(); ++i) {
      all.push_back(checks->ItemText(i));
      if (checks->Checked(i)) ticked.push_back(checks->ItemText(i));
    }
    if (p == "items") return Lines(all);
    if (p == "checked") return Lines(ticked);
    if (p == "itemindex") return std::to_string(checks->ItemIndex());
    if (p == "rowcount") return std::to_string(checks->Count());
  } else if (auto* tree = dynamic_cast<TreeView*>(c)) {
    std::vector<std::string> out;
    if (p == "items")
      CollectNodes(
          *tree, [](const TreeNode&) { return true; }, out);
    if (p == "checked")
      CollectNodes(
          *tree, [](const TreeNode& n) { return n.Checked(); }, out);
    if (p == "items" || p == "checked") return Lines(out);
    if (p == "rowcount") return std::to_string(tree->Count());
    // With no node selected, text falls through to the control's own Text in ReadProperty.
    if (p == "text" && tree->Selected()) return tree->Selected()->Text();
  } else if (auto* grid = dynamic_cast<StringGrid*>(c)) {
    if (p == "rowcount") return std::to_string(grid->RowCount());
    if (p == "colcount") return std::to_string(grid->ColCount());
    if (p == "row") return std::to_string(grid->Row());
    if (p == "col") return std::to_string(grid->Col());
  } else if (auto* data = dynamic_cast<DataGrid*>(c)) {
    if (p == "rowcount") return std::to_string(data->RowCount());
    if (p == "colcount") return std::to_string(data->ColumnCount());
    if (p == "row") return std::to_string(data->CurrentRow());
    if (p == "items") {  // the titles of the columns shown
      std::vector<std::string> titles;
      for (int col = 0; col < data->ColumnCount(); ++col) {
        const DataColumn& column = data->Column(col);
        // Hidden columns and those tagged 1 are left out, though colcount still counts every
        // column.
        if (column.visible && column.tag != 1) titles.push_back(column.title);
      }
      return Lines(titles);
    }
  }
  return std::nullopt;
}

std::optional<std::string> MenuItemProperty(const MenuItem& item, std::string_view p) {
  if (p == "enabled") return Bool(item.Enabled());
  if (p == "visible") return Bool(item.Visible());
  if (p == "checked") return Bool(item.Checked());
  if (p == "caption" || p == "text") return item.Caption();
  if (p == "hint") return item.Hint();
  // Both names cover only the direct sub-items; rowcount gives their number.
  if (p == "items" || p == "rowcount") {
    std::vector<std::string> captions;
    for (const auto& i : item.Items()) captions.push_back(i->Caption());
    return p == "items" ? Lines(captions) : std::to_string(captions.size());
  }
  return std::nullopt;
}

}  // namespace

std::optional<Target> FindTarget(Form& form, const Token& name) {
  // A quoted name is a caption: a control with that caption is tried first, then a menu item. An
  // unquoted name tries the word window (the form itself), then a component name, then a menu
  // item.
  if (name.quoted) {
    if (Control* c = form.FindByCaption(name.text)) return Target{c, c, nullptr, nullptr};
    return FindMenuItem(form, name.text);
  }
  if (name.text == "window") return Target{&form, &form, nullptr, nullptr};
  if (Component* c = form.FindComponent(name.text)) {
    // The control field is null when the component is not a Control, so only list and menu
    // properties can be read from such a target.
    return Target{c, dynamic_cast<Control*>(c), nullptr, nullptr};
  }
  return FindMenuItem(form, name.text);
}

std::string Describe(const Component& component) {
  // An empty name reads as (unnamed), so a nameless component of kind K gives "(unnamed) (K)".
  return (component.Name().empty() ? std::string("(unnamed)") : component.Name()) + " (" +
         component.Kind() + ")";
}

std::string NameText(const Token& name) {
  return name.quoted ? "\"" + name.text + "\"" : name.text;
}

std::optional<std::string> ReadProperty(const Target& t, std::string_view p) {
  // A menu item target answers only menu item properties and never falls through to the control
  // ones.
  if (t.item) return MenuItemProperty(*t.item, p);
  if (auto* menu = dynamic_cast<PopupMenu*>(t.component)) {
    std::vector<std::string> captions;
    for (const auto& i : menu->Items()) captions.push_back(i->Caption());
    if (p == "items") return Lines(captions);
    if (p == "rowcount") return std::to_string(captions.size());
  }
  if (auto v = ListProperty(t, p)) return v;
  Control* c = t.control;
  if (!c) return std::nullopt;
  if (p == "enabled") return Bool(c->Enabled());
  if (p == "visible") return Bool(c->Visible());
  if (p == "readonly") return Bool(c->ReadOnly());
  if (p == "text" || p == "caption") return c->Text();
  if (p == "hint") return c->Hint();
  // True only when the control has an owner form and is that form's active control.
  if (p == "focused") return Bool(c->OwnerForm() && c->OwnerForm()->ActiveControl() == c);
  if (p == "left") return std::to_string(c->Left());
  if (p == "top") return std::to_string(c->Top());
  if (p == "width") return std::to_string(c->Width());
  if (p == "height") return std::to_string(c->Height());
  if (p == "down") {
    // Here only buttons answer down and only a CheckBox answers checked; other controls give
    // nullopt.
    if (auto* b = dynamic_cast<ToolButton*>(c)) return Bool(b->Down());
    if (auto* b = dynamic_cast<Button*>(c)) return Bool(b->Down());
  }
  if (p == "checked") {
    if (auto* b = dynamic_cast<CheckBox*>(c)) return Bool(b->Checked());
  }
  return std::nullopt;
}

ListView* ShownLookupList(Form& form) {
  // A focused, showing ListView wins. Otherwise the search goes depth first, the form itself and
  // then its children in order, and returns the first showing ListView, or null.
  if (auto* focused = dynamic_cast<ListView*>(form.ActiveControl()); focused && focused->Showing())
    return focused;
  std::function<ListView*(Control&)> search = [&](Control& c) -> ListView* {
    if (auto* list = dynamic_cast<ListView*>(&c); list && list->Showing()) return list;
    for (const auto& child : c.Children()) {
      if (ListView* hit = search(*child)) return hit;
    }
    return nullptr;
  };
  return search(form);
}

}  // namespace zid::script
