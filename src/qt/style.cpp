#include "qt/style.h"

#include <QStringList>

namespace zid {
namespace {

// The classic values of the system colours the windows name.
QColor SystemColor(unsigned index) {
  switch (index) {
    case 5: return QColor(255, 255, 255);   // window
    case 8: return QColor(0, 0, 0);         // window text
    case 13: return QColor(0, 120, 215);    // highlight
    case 14: return QColor(255, 255, 255);  // highlight text
    case 15: return QColor(240, 240, 240);  // button face
    case 16: return QColor(160, 160, 160);  // button shadow
    case 17: return QColor(109, 109, 109);  // grey text
    case 18: return QColor(0, 0, 0);        // button text
    case 20: return QColor(255, 255, 255);  // button highlight
    case 23: return QColor(0, 0, 0);        // info text
    case 24: return QColor(255, 255, 225);  // info background
    default: return QColor(240, 240, 240);
  }
}

// The design's faces are the classic Chinese ones: 宋体 and its kin are fixed-pitch (an
// ASCII character half the height wide, any other the whole height), so the widths the
// windows were laid out with hold only in a face with the same metrics. Zen Hei Mono has
// them at every size; the other faces fall back to proportional Chinese faces.
bool FixedPitchFace(const QString& name) {
  static const QStringList faces = {"宋体",    "新宋体",      "仿宋",     "仿宋_GB2312",
                                    "楷体",    "楷体_GB2312", "黑体",     "SimSun",
                                    "NSimSun", "SimHei",      "FangSong", "KaiTi"};
  return name.isEmpty() || faces.contains(name, Qt::CaseInsensitive);
}

QStringList Faces(const QString& name) {
  static const QStringList fixed = {"WenQuanYi Zen Hei Mono", "Noto Sans Mono CJK SC"};
  static const QStringList proportional = {"WenQuanYi Zen Hei", "Noto Sans CJK SC",
                                           "Noto Serif CJK SC", "Droid Sans Fallback",
                                           "AR PL UMing CN"};
  QStringList faces;
  if (FixedPitchFace(name)) {
    faces << fixed;
  } else {
    faces << name;
  }
  return faces << proportional;
}

}  // namespace

bool IsSet(Color color) {
  return color != clDefault;
}

QColor ToQColor(Color color, const QColor& fallback) {
  if (color == clDefault) return fallback;
  if (color & 0x80000000u) return SystemColor(color & 0xFFu);
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

QFont ToQFont(const Font& font) {
  QFont f;
  f.setFamilies(Faces(ToQString(font.name)));
  // Negative: character height; positive: cell height, of which the glyphs take about 85%.
  const int pixels = font.height < 0 ? -font.height : font.height * 85 / 100;
  f.setPixelSize(pixels > 0 ? pixels : 12);
  f.setBold(font.style & fsBold);
  f.setItalic(font.style & fsItalic);
  f.setUnderline(font.style & fsUnderline);
  f.setStrikeOut(font.style & fsStrikeOut);
  return f;
}

QFont ToCaptionFont(const Font& font) {
  QFont f = ToQFont(font);
  if (FixedPitchFace(ToQString(font.name))) {
    QStringList faces = Faces(QString());
    faces.removeIf([](const QString& face) { return face.contains("Mono"); });
    f.setFamilies(faces);
  }
  return f;
}

QString ToQString(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToUtf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace zid
