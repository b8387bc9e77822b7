#pragma once
// Keyboard input for the models: Qt key events become the virtual keys and typed text that
// the controls' user actions take.

#include <QKeyEvent>

#include "platform/control.h"
#include "platform/keys.h"

namespace zid {

ShiftState ToShiftState(Qt::KeyboardModifiers modifiers);
// The virtual key of a Qt key; false when the key has none (punctuation, media keys).
bool ToVirtualKey(int qtKey, KeyCode& key);
// Hands a key press to `control` as the user's: keys with a virtual key go through
// UserKey (unless they type a different character than the model would, as Shift+1 does,
// which is then typed), other printable text through UserType. Tab is left to Qt's focus
// chain. Returns true when the event was taken.
bool ForwardKey(Control& control, const QKeyEvent& event);

}  // namespace zid
