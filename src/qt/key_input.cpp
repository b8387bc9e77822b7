/*
 * Translates Qt key events into the models' input. Modifier flags become a ShiftState, and Qt key
 * codes map to virtual keys. ForwardKey then decides for each event whether the control gets
 * UserKey or UserType.
 */
#include "qt/key_input.h"

#include "qt/style.h"

namespace zid {

ShiftState ToShiftState(Qt::KeyboardModifiers modifiers) {
  ShiftState s = ssNone;
  if (modifiers & Qt::ShiftModifier) s |= ssShift;
  if (modifiers & Qt::ControlModifier) s |= ssCtrl;
  if (modifiers & Qt::AltModifier) s |= ssAlt;
  return s;
}

bool ToVirtualKey(int qtKey, KeyCode& key) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
    key = static_cast<KeyCode>(qtKey);  // Qt uses the ASCII codes too
    return true;
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
    // F-keys are consecutive in both schemes, so F5 maps to VK_F1 + 4.
    key = static_cast<KeyCode>(VK_F1 + (qtKey - Qt::Key_F1));
    return true;
  }
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: key = VK_RETURN; return true;
    case Qt::Key_Escape: key = VK_ESCAPE; return true;
    case Qt::Key_Backspace: key = VK_BACK; return true;
    case Qt::Key_Space: key = VK_SPACE; return true;
    case Qt::Key_Left: key = VK_LEFT; return true;
    case Qt::Key_Right: key = VK_RIGHT; return true;
    case Qt::Key_Up: key = VK_UP; return true;
    case Qt::Key_Down: key = VK_DOWN; return true;
    case Qt::Key_Home: key = VK_HOME; return true;
    case Qt::Key_End: key = VK_END; return true;
    case Qt::Key_PageUp: key = VK_PRIOR; return true;
    case Qt::Key_PageDown: key = VK_NEXT; return true;
    case Qt::Key_Insert: key = VK_INSERT; return true;
    case Qt::Key_Delete: key = VK_DELETE; return true;
    default: return false;
  }
}

bool ForwardKey(Control& control, const QKeyEvent& event) {
  const int qtKey = event.key();
  if (qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab) return false;
  const ShiftState shift = ToShiftState(event.modifiers());
  const QString text = event.text();
  // Text counts as typed only when it is printable and neither Ctrl nor Alt is held, so Ctrl+C
  // goes to UserKey rather than UserType.
  const bool typesText = !text.isEmpty() && text.at(0).isPrint() && !(shift & (ssCtrl | ssAlt));
  KeyCode key = 0;
  if (ToVirtualKey(qtKey, key)) {
    const char32_t modelChar = KeyToChar(key, shift);
    // toUcs4().value(0) would yield 0 for empty text, but typesText is already false then, so only
    // non-empty printable text is ever compared with the model's character.
    if (typesText && modelChar != text.toUcs4().value(0)) {
      control.UserType(ToUtf8(text));
    } else {
      control.UserKey(key, shift);
    }
    return true;
  }
  // Keys without a virtual key, such as punctuation, still reach the control as text when they
  // type something.
  if (typesText) {
    control.UserType(ToUtf8(text));
    return true;
  }
  return false;
}

}  // namespace zid
