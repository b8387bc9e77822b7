/*
 * Builds a borderless, screen-centred modal popup that shows the given lines on an info-coloured
 * background over a grey shadow shape. The popup is sized to fit the longest line and the line
 * count. Any key or click closes it with mrOk.
 */
#include "tenorprice/help_popup.h"

#include <algorithm>

#include "platform/text_width.h"

namespace zid {

THelpPopup::THelpPopup(Form* owner, const std::vector<std::string>& lines)
    : Form("RopHelp", owner) {
  SetBorderStyle(BorderStyle::None);
  SetTitleBar(false);
  SetPosition(FormPosition::ScreenCenter);
  SetColor(clInfoBk);
  SetKeyPreview(true);

  std::string text;
  int width = 0;
  for (const auto& line : lines) {
    if (!text.empty()) text += "\r\n";
    text += line;
    // 6 pixels per byte of the 9-point face: half a Chinese character's width.
    width = std::max(width, static_cast<int>(GbkWidth(line)) * 6);
  }
  // Example: two lines, the longer of 20 bytes, give a text width of 120 and a client size of 140
  // by 52.
  constexpr int kLineHeight = 16, kMargin = 8, kShadow = 4;
  const int height = static_cast<int>(lines.size()) * kLineHeight;
  SetClientSize(width + 2 * kMargin + kShadow, height + 2 * kMargin + kShadow);

  shpShadow = &Add<Shape>("shpShadow");
  shpShadow->SetBounds({kShadow, kShadow, width + 2 * kMargin, height + 2 * kMargin});
  shpShadow->SetBrushColor(clSilver);
  lblText = &Add<Label>("lblText");
  lblText->SetAutoSize(false);
  lblText->SetWordWrap(true);
  lblText->SetBounds({kMargin, kMargin, width, height});
  lblText->SetCaption(text);

  // Any key or click ends it.
  OnKeyDown = [this](Control&, KeyCode& key, ShiftState) {
    // The key is cleared so that no other control receives it.
    key = 0;
    SetModalResult(mrOk);
  };
  const auto close = [this](Control&) { SetModalResult(mrOk); };
  OnClick = close;
  lblText->OnClick = close;
  shpShadow->OnClick = close;
}

}  // namespace zid
