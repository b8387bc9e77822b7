#pragma once
// Colours and fonts of the models as Qt sees them.

#include <QColor>
#include <QFont>
#include <QString>
#include <string>

#include "platform/graphics.h"

namespace zid {

// A 0x00BBGGRR colour (system colours included) as a QColor; `fallback` for clDefault.
QColor ToQColor(Color color, const QColor& fallback = QColor());
bool IsSet(Color color);
// A model font: named Chinese faces map to installed CJK faces of the same metrics (宋体:
// a fixed-pitch face, so design widths hold); a negative height is the character height in
// pixels.
QFont ToQFont(const Font& font);
// The same font for a caption (buttons, menus): the fixed-pitch faces give way to the
// proportional Chinese face, so "(O)" and "(0)" differ; grid cells keep ToQFont.
QFont ToCaptionFont(const Font& font);
QString ToQString(const std::string& utf8);
std::string ToUtf8(const QString& text);

}  // namespace zid
