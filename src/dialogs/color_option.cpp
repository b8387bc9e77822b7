/*
 * Reads the ColorOption section of the settings file into a DialogScheme and paints a form's
 * controls with it. ApplyTo walks the control tree recursively. It picks a rule by the control's
 * type or kind text, then descends into the children, so controls nested in panels are covered
 * too.
 */
#include "dialogs/color_option.h"

#include "common/settings.h"
#include "platform/basic_controls.h"
#include "platform/buttons.h"
#include "platform/form.h"
#include "platform/lists.h"
#include "platform/number_text.h"

namespace zid {
namespace {

void ApplyTo(Control& c, const DialogScheme& s) {
  const std::string_view kind = c.Kind();
  // Shapes are matched by type first; list views and labels by kind text; buttons by type again.
  if (auto* shape = dynamic_cast<Shape*>(&c)) {
    shape->SetPenColor(s.line);
  } else if (kind == "ListView") {
    c.SetColor(s.back);
  } else if (kind == "Label") {
    // Labels whose colour is the button face or kSchemeKeepColor keep it.
    if (c.GetColor() != clBtnFace && c.GetColor() != kSchemeKeepColor) c.SetColor(s.back);
    if (c.GetFont().color == clGreen) c.SetFontColor(s.title);
  } else if (auto* b = dynamic_cast<Button*>(&c); b && b->Flat()) {
    b->SetColor(s.back);
    if (b->BorderColor() == clGreen) {
      b->SetBorderColor(s.line);
      b->SetHighlightColor(s.line);
      b->SetFocusColor(clWhite);
    }
  }
  // Children are visited for every control, whichever branch matched.
  for (auto& child : c.Children()) ApplyTo(*child, s);
}

}  // namespace

std::string ReadColorOption(std::string_view key, std::string_view def) {
  return ReadIniText(kSettingsFileName, kColorSection, key, "", def);
}

Color ReadOptionColor(std::string_view key, std::string_view def) {
  std::int64_t v = 0;
  // Only values from 0 to 0xFFFFFFFF are accepted; anything else, a non-number included, falls
  // back to parsing the default text.
  if (!TryParseInt64(ReadColorOption(key, def), v) || v < 0 || v > 0xFFFFFFFF) {
    TryParseInt64(def, v);
  }
  return static_cast<Color>(v);
}

DialogScheme ReadDialogScheme() {
  DialogScheme s;
  // Any colorstyle other than "0" turns the scheme on, an empty value included.
  s.apply = ReadColorOption("colorstyle", "0") != "0";
  s.back = ReadOptionColor("backcolor", "15528176");
  s.line = ReadOptionColor("linecolor", "12349763");
  s.title = ReadOptionColor("titlecolor", "12349763");
  return s;
}

void ApplyDialogScheme(Form& form, const DialogScheme& scheme) {
  // With the scheme off nothing changes, not even the form's colour.
  if (!scheme.apply) return;
  form.SetColor(scheme.back);
  for (auto& child : form.Children()) ApplyTo(*child, scheme);
}

void ApplyDialogScheme(Form& form) {
  // The settings file is read again on each call.
  ApplyDialogScheme(form, ReadDialogScheme());
}

}  // namespace zid
