#pragma once
// The module's flat message, input and choice boxes, and the module-wide colours they share
// (border colour and background), reloaded from section "ColorOption" of the settings file.
//
// Every question is answered Yes only by the Yes button: Enter answers OK and Esc Cancel
// whatever buttons a box shows, and a box closed without a button answers None, so callers
// test for Yes (FlatConfirm) and never for "not No".

#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"
#include "platform/ui_services.h"

namespace zid {

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };

// Button set of a flat message box.
using MsgDlgButtons = unsigned;
inline constexpr MsgDlgButtons mbYes = 1 << 0;
inline constexpr MsgDlgButtons mbNo = 1 << 1;
inline constexpr MsgDlgButtons mbOK = 1 << 2;
inline constexpr MsgDlgButtons mbCancel = 1 << 3;
inline constexpr MsgDlgButtons mbAbort = 1 << 4;
inline constexpr MsgDlgButtons mbRetry = 1 << 5;
inline constexpr MsgDlgButtons mbIgnore = 1 << 6;
inline constexpr MsgDlgButtons mbAll = 1 << 7;
inline constexpr MsgDlgButtons mbNoToAll = 1 << 8;
inline constexpr MsgDlgButtons mbYesToAll = 1 << 9;
inline constexpr MsgDlgButtons mbHelp = 1 << 10;

// The module-wide box colours: border initially green (32768), background 14614267.
struct FlatColors {
  Color border = clGreen;
  Color back = kWindowColor;
};
FlatColors& ModuleFlatColors();

// The title shown on custom boxes (the application title).
void SetApplicationTitle(std::string title);
const std::string& ApplicationTitle();

// Caption, icon and buttons of a flat message box, as shown; exposed for renderers/tests.
MessageBoxRequest FlatMessageRequest(std::string_view text, MsgDlgType type, MsgDlgButtons buttons);

MsgAnswer FlatMessageDlg(std::string_view text, MsgDlgType type, MsgDlgButtons buttons,
                         int helpContext = 0);
void FlatInformation(std::string_view text);
void FlatWarning(std::string_view text);
// A confirmation with Yes and No: true only for Yes.
bool FlatConfirm(std::string_view text);

// The input box: true when confirmed, and only then `value` is replaced.
bool FlatInputQuery(std::string_view caption, std::string_view prompt, std::string& value,
                    char32_t passwordChar = 0);
// The choice box (style 0: list only, 1: free typing): `chosen` is set only when confirmed
// with a listed item.
bool FlatChooseQuery(std::string_view caption, std::string_view prompt,
                     const std::vector<std::string>& items, std::string& chosen, int style = 0);

}  // namespace zid
