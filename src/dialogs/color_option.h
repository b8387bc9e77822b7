#pragma once
// Section "ColorOption" of the settings file and the dialog colour scheme that the
// condition builder and the column choosers apply to themselves.

#include <string>
#include <string_view>

#include "platform/graphics.h"

namespace zid {

class Form;

inline constexpr std::string_view kColorSection = "ColorOption";
inline constexpr Color kSchemeKeepColor = 14084846;  // labels of this colour keep it

// A colour key of "ColorOption" ("backcolor", ...) with its default; a value that is not a
// decimal number gives the default.
Color ReadOptionColor(std::string_view key, std::string_view def);
// A text key of "ColorOption" ("colorstyle", "style").
std::string ReadColorOption(std::string_view key, std::string_view def);

struct DialogScheme {
  bool apply = false;  // "colorstyle" is not "0"
  Color back = 15528176;
  Color line = 12349763;
  Color title = 12349763;
};
DialogScheme ReadDialogScheme();

// Applies the scheme to a form and its controls when `scheme.apply` is set: the form
// gets the background; shapes the line colour as pen; list views the background; labels
// the background unless their colour is the button face or 14084846, and the title
// colour as font colour when theirs is green; flat buttons the background, and those with
// a green border the line colour as border and highlight and white as focus colour.
void ApplyDialogScheme(Form& form, const DialogScheme& scheme);
void ApplyDialogScheme(Form& form);

}  // namespace zid
