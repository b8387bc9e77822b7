/*
 * Borderless note that shows the given lines and closes with mrOk on any key or any click on its
 * parts. The note's size comes from its text: its width from the widest line in the form's font,
 * its height from 18 per line, plus an 8 margin on each side. A hatched shape offset by 5 lies
 * under the face panel to form the shadow. Example: a widest line of 200 and 3 lines give a 216 ×
 * 70 face in a 221 × 75 client area.
 */
#include "tenorprice/dialogs/help_popup.h"

#include <algorithm>

#include "platform/ui_services.h"

namespace zid {

THelpPopup::THelpPopup(Form* owner, const std::vector<std::string>& lines)
    : Form("RopHelp", owner) {
  SetBorderStyle(BorderStyle::None);
  SetTitleBar(false);
  SetPosition(FormPosition::ScreenCenter);
  SetColor(clWhite);
  // Key preview lets the form's OnKeyDown see keys before any child control does.
  SetKeyPreview(true);

  std::string text;
  int width = 0;
  for (const auto& line : lines) {
    // The lines are joined with CRLF and no separator follows the last one. An empty list gives a
    // 16 × 16 face.
    if (!text.empty()) text += "\r\n";
    text += line;
    width = std::max(width, Ui().TextWidth(GetFont(), line));
  }
  constexpr int kLineHeight = 18, kMargin = 8, kShadow = 5;  // room for any CJK face
  constexpr Color kShadowColor = Rgb(96, 96, 96);
  const int height = static_cast<int>(lines.size()) * kLineHeight;
  const int faceWidth = width + 2 * kMargin, faceHeight = height + 2 * kMargin;
  SetClientSize(faceWidth + kShadow, faceHeight + kShadow);

  // The hatched shadow first, so that the note lies over it.
  shpShadow = &Add<Shape>("shpShadow");
  shpShadow->SetBounds({kShadow, kShadow, faceWidth, faceHeight});
  shpShadow->SetPenColor(kShadowColor);
  shpShadow->SetBrushColor(kShadowColor);
  shpShadow->SetBrushStyle(BrushStyle::DiagCross);
  pnlFace = &Add<Panel>("pnlFace");
  pnlFace->SetBounds({0, 0, faceWidth, faceHeight});
  pnlFace->SetBevelOuter(Bevel::None);
  pnlFace->SetColor(clInfoBk);
  lblText = &pnlFace->Add<Label>("lblText");
  lblText->SetAutoSize(false);
  lblText->SetWordWrap(false);  // the lines break where the text does
  lblText->SetBounds({kMargin, kMargin, width, height});
  lblText->SetCaption(text);

  // Any key or click ends it.
  OnKeyDown = [this](Control&, KeyCode& key, ShiftState) {
    // Clearing the key stops it from reaching anything else once the note closes.
    key = 0;
    SetModalResult(mrOk);
  };
  const auto close = [this](Control&) { SetModalResult(mrOk); };
  OnClick = close;
  lblText->OnClick = close;
  shpShadow->OnClick = close;
  pnlFace->OnClick = close;
}

}  // namespace zid
