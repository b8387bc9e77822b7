/*
 * Builds a transient Qt menu from a model PopupMenu after its popup handler has run. A table
 * filled while building maps each picked QAction back to its MenuItem.
 */
#include "qt/menus.h"

#include <QAction>
#include <QMenu>
#include <exception>
#include <unordered_map>

#include "qt/form_view.h"
#include "qt/qt_ui.h"
#include "qt/style.h"

namespace zid {
namespace {

// Hidden items are skipped, and items with children become submenus built recursively. Only leaf
// actions enter the table, so a submenu title never counts as a pick.
void AddItems(QMenu& menu, const std::vector<std::unique_ptr<MenuItem>>& items,
              std::unordered_map<QAction*, MenuItem*>& actions) {
  for (const auto& item : items) {
    if (!item->Visible()) continue;
    if (item->IsSeparator()) {
      menu.addSeparator();
      continue;
    }
    if (!item->Items().empty()) {
      QMenu* sub = menu.addMenu(ToQString(item->Caption()));
      sub->setEnabled(item->Enabled());
      AddItems(*sub, item->Items(), actions);
      continue;
    }
    QAction* a = menu.addAction(ToQString(item->Caption()));
    a->setEnabled(item->Enabled());
    if (item->Checked()) {
      a->setCheckable(true);
      a->setChecked(true);
    }
    a->setToolTip(ToQString(item->Hint()));
    actions[a] = item.get();
  }
}

}  // namespace

void ShowPopupMenu(FormView& view, PopupMenu& menu, const QPoint& globalPos) {
  if (!view.Alive()) return;
  try {
    menu.Popup();  // its handler enables and disables the items
  } catch (const std::exception& e) {
    view.Ui().ShowError(e.what());
    return;
  }
  QMenu qmenu;
  qmenu.setFont(ToCaptionFont(Font{}));  // captions in the proportional face
  std::unordered_map<QAction*, MenuItem*> actions;
  AddItems(qmenu, menu.Items(), actions);
  // A menu with no clickable leaf is not shown at all.
  if (actions.empty()) return;
  QAction* picked = qmenu.exec(globalPos);
  // The view may have gone while the menu ran its own event loop, so it is checked again before
  // acting.
  if (!picked || !view.Alive()) return;
  const auto it = actions.find(picked);
  if (it != actions.end()) view.Act([item = it->second] { item->UserClick(); });
}

}  // namespace zid
