/*
 * Implements typing and item choice for the text controls. Edit rebuilds its text from each typed
 * character, and its SetText fires OnChange only when the text really differs. ComboBox and
 * DatePicker keep code setters, which do not fire OnChange, apart from user actions. User actions
 * run inside RunGuarded and then call OnChange themselves.
 */
#include "platform/edits.h"

#include <algorithm>

#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/gbk.h"

namespace zid {

void Edit::SetText(std::string text) {
  // Unchanged text sends no notification, so a handler that sets the same text does not recurse.
  if (text == Text()) return;
  Control::SetText(std::move(text));
  if (OnChange) OnChange(*this);
}

void Edit::DefaultKeyPress(char32_t ch) {
  // Escape (27) and Tab (9) never edit the text; Enter edits only controls that accept it, such as
  // Memo.
  if (ReadOnly() || ch == 27 || ch == 9) return;
  if (ch == U'\r' && !AcceptsReturn()) return;
  // While all is selected, a typed character replaces the whole text and Backspace clears it.
  std::string text = allSelected_ ? std::string() : Text();
  if (ch == 8) {
    if (allSelected_) {
      text.clear();
    } else {
      PopUtf8(text);
    }
  } else {
    std::string add;
    if (ch == U'\r') {
      add = "\r\n";
    } else {
      AppendUtf8(add, ch);
    }
    // The limit counts GBK bytes of the whole resulting text; Enter adds two. A refused character
    // leaves text and selection untouched.
    if (maxLength_ > 0 && GbkLength(text + add) > static_cast<size_t>(maxLength_)) return;
    text += add;
  }
  // The selection is cleared before SetText, so OnChange handlers already see it cleared.
  ClearSelection();
  SetText(std::move(text));
}

std::vector<std::string> Memo::Lines() const {
  std::vector<std::string> lines;
  const std::string& t = Text();
  // Empty text has no lines, not one empty line; "a\r\n" gives "a" and "".
  if (t.empty()) return lines;
  size_t start = 0;
  for (;;) {
    const size_t p = t.find("\r\n", start);
    lines.push_back(t.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 2;
  }
  return lines;
}

void ComboBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  itemIndex_ = -1;
  Notify(Prop::Items);
  // Only a DropDownList clears its text, since its text must be one of the items; a DropDown keeps
  // typed text.
  if (style_ == ComboStyle::DropDownList) SetText({});
}

void ComboBox::AddItem(std::string item) {
  items_.push_back(std::move(item));
  Notify(Prop::Items);
}

void ComboBox::SetItemIndex(int i) {
  // Any index outside the items becomes -1 and empties the text.
  if (i < -1 || i >= static_cast<int>(items_.size())) i = -1;
  itemIndex_ = i;
  Notify(Prop::ItemIndex);
  SetText(i >= 0 ? items_[static_cast<size_t>(i)] : std::string());
}

bool ComboBox::UserSelect(std::string_view item) {
  if (!CanAct()) return false;
  // With duplicate items the first match is chosen.
  const auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return false;
  return RunGuarded([&] {
    SetItemIndex(static_cast<int>(it - items_.begin()));
    if (OnChange) OnChange(*this);
  });
}

void ComboBox::DefaultKeyPress(char32_t ch) {
  // ComboBox inherits Control's SetText, which fires no OnChange, so typed changes call it
  // explicitly afterwards.
  if (style_ == ComboStyle::DropDownList || ReadOnly() || ch == U'\r' || ch == 27) return;
  std::string text = Text();
  if (ch == 8) {
    PopUtf8(text);
  } else {
    AppendUtf8(text, ch);
  }
  itemIndex_ = -1;
  SetText(std::move(text));
  if (OnChange) OnChange(*this);
}

void DatePicker::SetDate(const std::string& yyyymmdd) {
  // Raises Error rather than ConvertError.
  if (!IsDateText(yyyymmdd)) throw Error("日期无效: " + yyyymmdd);
  SetText(yyyymmdd);
}

bool DatePicker::UserSetDate(const std::string& yyyymmdd) {
  if (!CanAct() || !IsDateText(yyyymmdd)) return false;
  // Picking the date already shown succeeds without running OnChange.
  if (yyyymmdd == Date()) return true;
  return RunGuarded([&] {
    SetText(yyyymmdd);
    if (OnChange) OnChange(*this);
  });
}

}  // namespace zid
