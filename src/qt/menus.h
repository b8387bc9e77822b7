#pragma once
// Pop-up menus of the models shown as Qt menus.

#include <QPoint>

#include "platform/menus.h"

class QMenu;

namespace zid {

class FormView;

// Runs the menu's OnPopup, shows it at `globalPos` and hands the picked item to its
// UserClick. Returns when the menu has closed.
void ShowPopupMenu(FormView& view, PopupMenu& menu, const QPoint& globalPos);

}  // namespace zid
