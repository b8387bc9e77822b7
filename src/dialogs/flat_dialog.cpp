/*
 * Builds and shows the module's flat message, input and choice boxes through Ui(), filling each
 * request with the colours held in ModuleFlatColors(). FlatMessageRequest describes a message box:
 * it maps the dialog type to a caption and icon, and maps the button bits to custom buttons from a
 * fixed table. Input and choice boxes first call ReloadBoxColors with their own switch key, and
 * they write back to the caller's string only after a confirmed answer.
 */
#include "dialogs/flat_dialog.h"

#include "dialogs/color_option.h"

namespace zid {
namespace {

// Function-local static, so the title exists before any caller sets it and stays empty until
// SetApplicationTitle runs.
std::string& AppTitle() {
  static std::string title;
  return title;
}

struct ButtonSpec {
  MsgDlgButtons bit;
  const char* caption;
  MsgAnswer answer;
};

// The order of this table is the order of customButtons, so mbNo|mbYes still puts Yes first. Three
// entries answer None.
const ButtonSpec kButtons[] = {
    {mbYes, "是(&Y)", MsgAnswer::Yes},          {mbNo, "不(&N)", MsgAnswer::No},
    {mbOK, "确认(&O)", MsgAnswer::Ok},          {mbCancel, "放弃(&C)", MsgAnswer::Cancel},
    {mbAbort, "&Abort", MsgAnswer::Abort},      {mbRetry, "&Retry", MsgAnswer::Retry},
    {mbIgnore, "&Ignore", MsgAnswer::Ignore},   {mbAll, "&All", MsgAnswer::All},
    {mbNoToAll, "N&o to All", MsgAnswer::None}, {mbYesToAll, "Yes to &All", MsgAnswer::None},
    {mbHelp, "&Help", MsgAnswer::None}};

// Input and choice boxes take the option colours when their switch key is not "0".
void ReloadBoxColors(std::string_view switchKey) {
  // A missing switch reads as "0", so the shared colours keep whatever the last load or the
  // FlatColors defaults left in them.
  if (ReadColorOption(switchKey, "0") == "0") return;
  ModuleFlatColors().border = ReadOptionColor("linecolor", "12349763");
  ModuleFlatColors().back = ReadOptionColor("backcolor", "15528176");
}

}  // namespace

// There is one instance for the module, and each load below overwrites it, so every box shows the
// colours from the latest load by any box.
FlatColors& ModuleFlatColors() {
  static FlatColors colors;
  return colors;
}

void SetApplicationTitle(std::string title) {
  AppTitle() = std::move(title);
}
const std::string& ApplicationTitle() {
  return AppTitle();
}

MessageBoxRequest FlatMessageRequest(std::string_view text, MsgDlgType type,
                                     MsgDlgButtons buttons) {
  MessageBoxRequest r;
  r.text = std::string(text);
  switch (type) {
    case MsgDlgType::Warning:
      r.caption = "警告";
      r.icon = MsgIcon::Warning;
      break;
    case MsgDlgType::Error:
      r.caption = "错误";
      r.icon = MsgIcon::Error;
      break;
    case MsgDlgType::Information:
      r.caption = "信息";
      r.icon = MsgIcon::Information;
      break;
    case MsgDlgType::Confirmation:
      r.caption = "询问";
      r.icon = MsgIcon::Question;
      break;
    case MsgDlgType::Custom:
      r.caption = ApplicationTitle();
      r.icon = MsgIcon::None;
      break;
  }
  // The buttons are always custom, so only the bits found in kButtons appear, and a buttons value
  // of 0 gives a box with no buttons.
  r.buttons = MsgButtons::Custom;
  r.flat = true;
  for (const auto& b : kButtons) {
    if (buttons & b.bit) r.customButtons.push_back({b.caption, b.answer});
  }
  r.enterAnswer = MsgAnswer::Ok;
  r.escapeAnswer = MsgAnswer::Cancel;
  return r;
}

MsgAnswer FlatMessageDlg(std::string_view text, MsgDlgType type, MsgDlgButtons buttons,
                         int /*helpContext*/) {
  // Message boxes reload the background on every call with no switch. The border is not reloaded
  // here and stays as the last input or choice box set it.
  ModuleFlatColors().back = ReadOptionColor("backcolor", "15528176");
  MessageBoxRequest r = FlatMessageRequest(text, type, buttons);
  r.backColor = ModuleFlatColors().back;
  r.borderColor = ModuleFlatColors().border;
  return Ui().ShowMessage(r);
}

void FlatInformation(std::string_view text) {
  FlatMessageDlg(text, MsgDlgType::Information, mbOK);
}

void FlatWarning(std::string_view text) {
  FlatMessageDlg(text, MsgDlgType::Warning, mbOK);
}

bool FlatConfirm(std::string_view text) {
  return FlatMessageDlg(text, MsgDlgType::Confirmation, mbYes | mbNo) == MsgAnswer::Yes;
}

bool FlatInputQuery(std::string_view caption, std::string_view prompt, std::string& value,
                    char32_t passwordChar) {
  ReloadBoxColors("colorstyle");
  InputRequest r;
  r.caption = std::string(caption);
  r.prompt = std::string(prompt);
  r.value = value;
  r.passwordChar = passwordChar;
  r.backColor = ModuleFlatColors().back;
  r.borderColor = ModuleFlatColors().border;
  if (!Ui().InputText(r)) return false;
  value = std::move(r.value);
  return true;
}

bool FlatChooseQuery(std::string_view caption, std::string_view prompt,
                     const std::vector<std::string>& items, std::string& chosen, int style) {
  ReloadBoxColors("style");
  ChoiceRequest r;
  r.caption = std::string(caption);
  r.prompt = std::string(prompt);
  r.items = items;
  r.style = style;
  // Preselects the first item. With no items the preselection is empty.
  r.chosen = items.empty() ? std::string() : items.front();
  r.backColor = ModuleFlatColors().back;
  r.borderColor = ModuleFlatColors().border;
  if (!Ui().ChooseItem(r)) return false;
  bool listed = false;
  // Example: with style 1 and items {"并且", "或者"}, typing "and" and confirming returns false and
  // leaves chosen unchanged.
  for (const auto& i : items) listed = listed || i == r.chosen;
  if (!listed) return false;
  chosen = std::move(r.chosen);
  return true;
}

}  // namespace zid
