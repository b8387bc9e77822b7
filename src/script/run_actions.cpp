// The user actions of a scenario: each finds its control and calls the control's user
// action, as a renderer would for the user. A control the user could not reach stops the
// scenario; a refusal by the window's own handlers is behaviour, left to the checks.

#include <algorithm>

#include "platform/basic_controls.h"
#include "platform/buttons.h"
#include "platform/data_grid.h"
#include "platform/edits.h"
#include "platform/string_grid.h"
#include "platform/tabs.h"
#include "platform/tree_view.h"
#include "script/scenario_grammar.h"
#include "script/scenario_run.h"

namespace zid::script {
namespace {

// Why the user cannot act on the control, or "" when they can.
std::string WhyNot(const Control& control) {
  // Walks up from the control through its parents, and the first hidden or disabled one decides.
  // Example: an enabled button inside a hidden panel yields "its parent …
  for (const Control* c = &control; c; c = c->Parent()) {
    const std::string who = c == &control ? "it" : "its parent " + Describe(*c);
    if (!c->Visible()) return who + " is hidden";
    if (!c->Enabled()) return who + " is disabled";
  }
  return {};
}

// Builds the actual text for a Stop, the quoted items joined by commas. An empty list gives "no
// items".
std::string Listed(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& i : items) out += (out.empty() ? "" : ", ") + Quote(i);
  return out.empty() ? "no items" : out;
}

}  // namespace

// Stops the scenario with the action, the control and the reason. Returns false then, and every
// caller returns at once.
bool ScenarioRun::Reachable(const Control& control, int line, const std::string& action) {
  const std::string why = WhyNot(control);
  if (!why.empty()) Stop(line, action + " " + Describe(control), why);
  return why.empty();
}

void ScenarioRun::Click(const Command& c, Form& form) {
  const auto t = Find(form, c.args[0], c.line);
  if (!t) return;
  if (t->item) {
    // A menu item must be enabled, visible and not a separator. A disabled item is reported as
    // disabled; otherwise the message cannot tell hidden from separator.
    if (!t->item->Enabled() || !t->item->Visible() || t->item->IsSeparator())
      return Stop(c.line, "to click the menu item " + Describe(*t->item),
                  t->item->Enabled() ? "it is hidden or a separator" : "it is disabled");
    t->menu->Popup();  // the menu's own handler sets its items up as it opens
    t->item->UserClick();
    return;
  }
  // A component that is neither a control nor a menu item cannot be clicked.
  if (!t->control) return Stop(c.line, "a control to click", Describe(*t->component));
  if (!Reachable(*t->control, c.line, "to click")) return;
  t->control->UserClick();
}

void ScenarioRun::DblClick(const Command& c, Form& form) {
  const auto t = Find(form, c.args[0], c.line);
  if (!t) return;
  if (!t->control) return Stop(c.line, "a control to double-click", Describe(*t->component));
  if (!Reachable(*t->control, c.line, "to double-click")) return;
  // A data grid's double-click acts on a row. The row is the second argument when one is given,
  // else the current row. Example: with 3 rows, row 3 stops with "row 3 of 3".
  if (auto* grid = dynamic_cast<DataGrid*>(t->control)) {
    // ParseCount's result is dereferenced unchecked, so this argument is expected to parse as a
    // count.
    const int row = c.args.size() > 1 ? *ParseCount(c.args[1].text) : grid->CurrentRow();
    if (row < 0 || row >= grid->RowCount())
      return Stop(c.line, "a row to double-click in " + Describe(*grid),
                  "row " + std::to_string(row) + " of " + std::to_string(grid->RowCount()));
    grid->UserDblClickRow(row);
    return;
  }
  t->control->UserDblClick();
}

void ScenarioRun::Key(const Command& c, Form& form) {
  const auto keys = ParseKeys(c.args, 1);
  Control* target = nullptr;
  // Only the bare word window means the form. A quoted "window" is a caption and goes through
  // Find.
  if (!c.args[0].quoted && c.args[0].text == "window") {
    // A key pressed in the window reaches its focused control, through the key preview.
    target = form.ActiveControl() && form.ActiveControl()->CanAct() ? form.ActiveControl() : &form;
  } else {
    const auto t = Find(form, c.args[0], c.line);
    if (!t) return;
    if (!t->control) return Stop(c.line, "a control to press keys on", Describe(*t->component));
    target = t->control;
  }
  for (const KeyStroke& k : keys) {
    // Reachability is checked again before every key, since an earlier key may have hidden or
    // disabled the target. Pump after each key lets the resulting work run before the next key.
    if (!Reachable(*target, c.line, "to press a key on")) return;
    target->UserKey(k.key, k.shift);
    host_.Pump();
  }
}

void ScenarioRun::Focus(const Command& c, Form& form) {
  const auto t = Find(form, c.args[0], c.line);
  if (!t) return;
  // A component that is not a control, or a control that cannot take the focus, stops the scenario
  // before reachability is checked.
  if (!t->control || !t->control->CanFocus())
    return Stop(c.line, "a control that takes the focus", Describe(*t->component));
  if (!Reachable(*t->control, c.line, "to focus")) return;
  t->control->UserFocus();
}

void ScenarioRun::Cell(const Command& c, Form& form) {
  const auto t = Find(form, c.args[0], c.line);
  if (!t) return;
  // The row must parse, since it is dereferenced unchecked. The column stays optional, so a
  // non-numeric column fails the range check below rather than crashing.
  const int row = *ParseCount(c.args[1].text);
  const auto col = ParseCount(c.args[2].text);
  if (auto* grid = dynamic_cast<StringGrid*>(t->component)) {
    // Both indices must be inside the grid. Example: in a 5 rows x 3 cols grid, column 3 is
    // outside.
    if (!col || *col >= grid->ColCount() || row >= grid->RowCount())
      return Stop(c.line, "a cell of " + Describe(*grid),
                  "row " + std::to_string(row) + " col " + c.args[2].text + " outside " +
                      std::to_string(grid->RowCount()) + " rows x " +
                      std::to_string(grid->ColCount()) + " cols");
    if (!Reachable(*grid, c.line, "to click a cell of")) return;
    // Column first, then row.
    grid->UserClickCell(*col, row);
  } else if (auto* data = dynamic_cast<DataGrid*>(t->component)) {
    if (row >= data->RowCount())
      return Stop(c.line, "a row of " + Describe(*data),
                  "row " + std::to_string(row) + " of " + std::to_string(data->RowCount()));
    if (!Reachable(*data, c.line, "to click a row of")) return;
    data->UserClickRow(row);
  } else {
    Stop(c.line, "a grid", Describe(*t->component));
  }
}

void ScenarioRun::Type(const Command& c, Form& form) {
  // Typing needs no target: it goes to the form's focused control, and stops when there is none.
  Control* focused = form.ActiveControl();
  if (!focused)
    return Stop(c.line, "a focused control in " + form.Name() + " to type into", "none");
  if (!Reachable(*focused, c.line, "to type into")) return;
  focused->UserType(c.args[0].text);
}

void ScenarioRun::Select(const Command& c, Form& form) {
  const auto t = Find(form, c.args[0], c.line);
  if (!t) return;
  const std::string& item = c.args[1].text;
  Component* comp = t->component;
  // Only a target that is a control is checked for reachability; other components go straight to
  // the type tests.
  if (t->control && !Reachable(*t->control, c.line, "to select in")) return;
  const std::string what = "an item " + Quote(item) + " in " + Describe(*comp);
  if (auto* combo = dynamic_cast<ComboBox*>(comp)) {
    const auto& items = combo->Items();
    if (std::find(items.begin(), items.end(), item) == items.end())
      return Stop(c.line, what, Listed(items));
    combo->UserSelect(item);
  } else if (auto* tabs = dynamic_cast<TabControl*>(comp)) {
    if (tabs->IndexOfTab(item) < 0) return Stop(c.line, what, Listed(tabs->Tabs()));
    tabs->UserSelectTab(std::string_view(item));
  } else if (auto* grid = dynamic_cast<StringGrid*>(comp)) {
    // A drop-down cell: the item must be one of the current column's combo items, and the choice
    // goes into the current cell.
    const auto& items = grid->Column(grid->Col()).comboItems;
    if (std::find(items.begin(), items.end(), item) == items.end())
      return Stop(c.line, what + " (current cell, col " + std::to_string(grid->Col()) + ")",
                  Listed(items));
    grid->UserChooseItem(item);
  } else if (auto* list = dynamic_cast<ListView*>(comp)) {
    // List items are matched by caption, and the first match is selected by its index.
    std::vector<std::string> captions;
    for (const auto& i : list->Items()) captions.push_back(i.caption);
    const auto it = std::find(captions.begin(), captions.end(), item);
    if (it == captions.end()) return Stop(c.line, what, Listed(captions));
    list->UserSelect(static_cast<int>(it - captions.begin()));
  } else if (auto* tree = dynamic_cast<TreeView*>(comp)) {
    TreeNode* node = tree->FindNode(item);
    if (!node) return Stop(c.line, "a node " + Quote(item) + " in " + Describe(*tree), "none");
    tree->UserSelect(*node);
  } else if (auto* date = dynamic_cast<DatePicker*>(comp)) {
    // The user picks the date in the picker, which takes the focus as a click does; a later
    // `focus` elsewhere leaves it and runs its exit handler.
    if (date->UserFocus()) date->UserSetDate(item);
  } else {
    // Any other component cannot select an item.
    Stop(c.line, "a combo box, tab control, drop-down cell, list, tree or date picker",
         Describe(*comp));
  }
}

void ScenarioRun::Check(const Command& c, Form& form) {
  const auto t = Find(form, c.args[0], c.line);
  if (!t) return;
  // Only the word on ticks; any other last argument unticks.
  const bool on = c.args.back().text == "on";
  Component* comp = t->component;
  if (t->control && !Reachable(*t->control, c.line, "to tick in")) return;
  // With two arguments the target must be a check box. It is clicked only when its state differs,
  // so ticking an already ticked box does nothing.
  if (c.args.size() == 2) {
    auto* box = dynamic_cast<CheckBox*>(comp);
    if (!box)
      return Stop(c.line, "a check box (or a tree or check list with an item)", Describe(*comp));
    if (box->Checked() != on) box->UserClick();
    return;
  }
  // With three arguments the middle one names a tree node or a check-list item.
  const std::string& text = c.args[1].text;
  if (auto* tree = dynamic_cast<TreeView*>(comp)) {
    TreeNode* node = tree->FindNode(text);
    if (!node) return Stop(c.line, "a node " + Quote(text) + " in " + Describe(*tree), "none");
    tree->UserCheck(*node, on);
  } else if (auto* list = dynamic_cast<CheckListBox*>(comp)) {
    const int i = list->IndexOf(text);
    if (i < 0) return Stop(c.line, "an item " + Quote(text) + " in " + Describe(*list), "none");
    list->UserSetChecked(i, on);
  } else {
    Stop(c.line, "a tree or check list", Describe(*comp));
  }
}

void ScenarioRun::Expand(const Command& c, Form& form) {
  const auto t = Find(form, c.args[0], c.line);
  if (!t) return;
  auto* tree = dynamic_cast<TreeView*>(t->component);
  if (!tree) return Stop(c.line, "a tree", Describe(*t->component));
  // Reachability is checked before the node lookup, so a hidden tree stops with that reason even
  // when the node does not exist.
  if (!Reachable(*tree, c.line, "to expand a node of")) return;
  TreeNode* node = tree->FindNode(c.args[1].text);
  if (!node)
    return Stop(c.line, "a node " + Quote(c.args[1].text) + " in " + Describe(*tree), "none");
  tree->UserExpand(*node);
}

void ScenarioRun::Drag(const Command& c, Form& form) {
  const auto t = Find(form, c.args[0], c.line);
  if (!t) return;
  auto* splitter = dynamic_cast<Splitter*>(t->component);
  if (!splitter) return Stop(c.line, "a splitter", Describe(*t->component));
  if (!Reachable(*splitter, c.line, "to drag")) return;
  // The offset may be negative, and it is dereferenced unchecked, so it must parse as a signed
  // number.
  splitter->UserDrag(*ParseSigned(c.args[1].text));
}

void ScenarioRun::Lookup(const Command& c) {
  for (const KeyStroke& k : ParseKeys(c.args, 0)) {
    const int line = c.line;
    // Each key becomes its own wait, so the keys are handled in order, one after another. line and
    // k are captured by value because the wait runs after this loop has ended. The window and its
    // list are looked up only when the wait runs.
    ui_.AddWait(line, "the lookup list to take a key", [this, line, k] {
      Form* w = Window();
      ListView* list = w ? ShownLookupList(*w) : nullptr;
      if (!list) return Stop(line, "the lookup list shown", "none shown");
      list->UserKey(k.key, k.shift);
    });
  }
}

}  // namespace zid::script
