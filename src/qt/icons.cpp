/*
 * Paints small toolbar and list icons with QPainter on a 16-unit grid instead of loading image
 * files. DrawImage makes a transparent square pixmap, scales the painter so that 16 units fill it,
 * and picks a drawer by list name. ImageIcon takes the name, size and index bounds from an
 * ImageList. The helper shapes (sheet, table, badge, calendar, triangle, bar) share one set of
 * colours and are combined by DrawToolImage according to the index.
 */
#include "qt/icons.h"

#include <QPainter>
#include <QPainterPath>

namespace zid {
namespace {

// Shared colours: kInk for outlines, kPaper for fills, and the others for marks and arrows.
const QColor kInk(50, 50, 60);
const QColor kPaper(255, 255, 250);
const QColor kGreen(30, 150, 60);
const QColor kRed(210, 40, 40);
const QColor kBlue(40, 90, 190);

// Coordinates ending in .5 put one-pixel lines on pixel centres so they stay sharp at 16 pixels.
// Text lines run every 2.5 units from 3 below the top while they stay more than 1 above the
// bottom; the default rectangle gets four, at 4.5, 7, 9.5 and 12.
void Sheet(QPainter& p, QRectF r = QRectF(3.5, 1.5, 10, 13)) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawRect(r);
  p.setPen(QPen(QColor(150, 150, 160), 1));
  for (double y = r.top() + 3; y < r.bottom() - 1; y += 2.5) {
    p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
  }
}

// An outlined table with two row lines and one column line.
void Table(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawRect(QRectF(1.5, 2.5, 11, 10));
  p.drawLine(QPointF(1.5, 5.5), QPointF(12.5, 5.5));
  p.drawLine(QPointF(1.5, 9), QPointF(12.5, 9));
  p.drawLine(QPointF(6, 2.5), QPointF(6, 12.5));
}

// A filled circle in the bottom-right quarter with a white minus stroke; plus adds the vertical
// stroke.
void Badge(QPainter& p, const QColor& c, bool plus) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
  p.setPen(QPen(Qt::white, 1.6));
  p.drawLine(QPointF(10, 12), QPointF(14, 12));
  if (plus) p.drawLine(QPointF(12, 10), QPointF(12, 14));
}

// A page with a red top strip and a 3 by 4 grid of dots. An invalid colour, such as a default
// QColor, leaves out the marked square.
void Calendar(QPainter& p, const QColor& mark) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawRect(QRectF(1.5, 2.5, 13, 12));
  p.setBrush(kRed);
  p.drawRect(QRectF(1.5, 2.5, 13, 3));
  p.setPen(QPen(QColor(120, 120, 130), 1));
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) p.drawPoint(QPointF(3.5 + j * 3, 8 + i * 2.3));
  }
  if (mark.isValid()) {
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    p.drawRect(QRectF(9, 10, 4, 3.5));
  }
}

// A triangle 6 wide and 10 tall starting at x, pointing right or left, outlined in a darker shade
// of its fill.
void Triangle(QPainter& p, double x, bool right, const QColor& c) {
  QPainterPath t;
  if (right) {
    t.moveTo(x, 3);
    t.lineTo(x + 6, 8);
    t.lineTo(x, 13);
  } else {
    t.moveTo(x + 6, 3);
    t.lineTo(x, 8);
    t.lineTo(x + 6, 13);
  }
  t.closeSubpath();
  p.setPen(QPen(c.darker(140), 1));
  p.setBrush(c);
  p.drawPath(t);
}

// A thin bar used as the stop beside the first and last arrows.
void Bar(QPainter& p, double x) {
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue.darker(120));
  p.drawRect(QRectF(x, 3, 2, 10));
}

// Each case draws its parts in order, later ones over earlier ones. Indices without a case draw
// the plain sheet.
void DrawToolImage(QPainter& p, int index) {
  switch (index) {
    case 0: Table(p), Badge(p, kGreen, true); break;  // insert a line
    case 1: Table(p), Badge(p, kRed, false); break;   // delete a line
    case 2:                                           // save
      p.setPen(QPen(kInk, 1));
      p.setBrush(kBlue);
      p.drawRect(QRectF(1.5, 1.5, 13, 13));
      p.setBrush(kPaper);
      p.drawRect(QRectF(4, 1.5, 8, 5));
      p.setBrush(QColor(200, 200, 210));
      p.drawRect(QRectF(4, 9, 8, 5.5));
      break;
    case 8:  // exit: a door and an arrow leaving it
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(170, 120, 70));
      p.drawRect(QRectF(2.5, 1.5, 7, 13));
      p.setPen(QPen(kRed, 2));
      p.drawLine(QPointF(7, 8), QPointF(14, 8));
      p.drawLine(QPointF(11, 5), QPointF(14, 8));
      p.drawLine(QPointF(11, 11), QPointF(14, 8));
      break;
    case 9:  // schedule: calendar and clock
      Calendar(p, QColor());
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(255, 240, 180));
      p.drawEllipse(QRectF(8, 8, 7.5, 7.5));
      p.drawLine(QPointF(11.75, 9.5), QPointF(11.75, 11.75));
      p.drawLine(QPointF(11.75, 11.75), QPointF(13.5, 11.75));
      break;
    case 12:  // type-ahead: a light bulb
      p.setPen(QPen(QColor(160, 120, 0), 1));
      p.setBrush(QColor(255, 220, 60));
      p.drawEllipse(QRectF(3.5, 1.5, 9, 9));
      p.setBrush(QColor(150, 150, 160));
      p.drawRect(QRectF(6, 10.5, 4, 4));
      break;
    case 13:  // helper: a question mark
      p.setPen(Qt::NoPen);
      p.setBrush(kBlue);
      p.drawEllipse(QRectF(1, 1, 14, 14));
      p.setPen(Qt::white);
      // If the named font is not installed, Qt substitutes another, so the glyph's look may vary.
      p.setFont(QFont("DejaVu Sans", 9, QFont::Bold));
      p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, "?");
      break;
    case 16:  // note: a sheet and a pencil
      Sheet(p, QRectF(1.5, 1.5, 10, 13));
      // A thick orange stroke across the sheet's corner stands for the pencil.
      p.setPen(QPen(QColor(230, 150, 30), 2.5));
      p.drawLine(QPointF(8, 12), QPointF(14.5, 5.5));
      break;
    case 19:  // options: a check list
      Sheet(p, QRectF(2.5, 1.5, 11, 13));
      p.setPen(QPen(kGreen, 1.5));
      for (double y : {4.5, 8.0, 11.5}) p.drawLine(QPointF(4, y), QPointF(5.5, y + 1.5));
      break;
    case 20:  // execute: a green check mark
      p.setPen(QPen(kGreen, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
      break;
    case 21:  // departments: a building
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(200, 190, 170));
      p.drawRect(QRectF(2.5, 3.5, 11, 11));
      p.setBrush(kBlue);
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) p.drawRect(QRectF(4.5 + j * 4.5, 5 + i * 3, 2, 1.6));
      }
      break;
    case 22: Bar(p, 2), Triangle(p, 5, false, kBlue); break;  // first
    case 23: Triangle(p, 4, false, kBlue); break;             // previous
    case 24: Triangle(p, 5, true, kBlue); break;              // next
    case 25: Triangle(p, 4, true, kBlue), Bar(p, 11); break;  // last
    case 27:                                                  // bill number
      Sheet(p);
      p.setPen(QPen(kBlue, 1.4));
      p.drawLine(QPointF(6.5, 5), QPointF(5.5, 13));
      p.drawLine(QPointF(10, 5), QPointF(9, 13));
      p.drawLine(QPointF(4.5, 7.5), QPointF(11.5, 7.5));
      p.drawLine(QPointF(4, 10.5), QPointF(11, 10.5));
      break;
    case 29:  // delete the bill
      Sheet(p);
      p.setPen(QPen(kRed, 2.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(8, 8), QPointF(14, 14));
      p.drawLine(QPointF(14, 8), QPointF(8, 14));
      break;
    case 31:  // goods panel: a window with a side bar
      p.setPen(QPen(kInk, 1));
      p.setBrush(kPaper);
      p.drawRect(QRectF(1.5, 2.5, 13, 11));
      p.setBrush(QColor(120, 170, 230));
      p.drawRect(QRectF(9.5, 2.5, 5, 11));
      break;
    case 32: Calendar(p, QColor()); break;  // year-month
    case 33: Calendar(p, kGreen); break;    // making date
    case 34:                                // batch: stacked sheets
      Sheet(p, QRectF(5.5, 0.5, 9, 11));
      Sheet(p, QRectF(3.5, 2.5, 9, 11));
      Sheet(p, QRectF(1.5, 4.5, 9, 11));
      break;
    case 35:  // import: an arrow into a tray
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(210, 210, 220));
      p.drawRect(QRectF(1.5, 10.5, 13, 4));
      p.setPen(QPen(kGreen, 2.2));
      p.drawLine(QPointF(8, 1), QPointF(8, 9));
      p.drawLine(QPointF(4.5, 5.5), QPointF(8, 9));
      p.drawLine(QPointF(11.5, 5.5), QPointF(8, 9));
      break;
    default: Sheet(p); break;
  }
}

// Index 2 draws a parcel; every other index draws a folder body, and index 1 adds an open flap
// over it.
void DrawGoodsImage(QPainter& p, int index) {
  if (index == 2) {  // goods: a parcel
    p.setPen(QPen(QColor(140, 90, 40), 1));
    p.setBrush(QColor(220, 170, 100));
    p.drawRect(QRectF(2.5, 4.5, 11, 9));
    p.drawLine(QPointF(8, 4.5), QPointF(8, 13.5));
    return;
  }
  p.setPen(QPen(QColor(150, 110, 20), 1));
  p.setBrush(QColor(240, 200, 80));
  p.drawRect(QRectF(1.5, 3.5, 13, 10));
  if (index == 1) {  // an open folder
    p.setBrush(QColor(250, 225, 130));
    QPainterPath flap;
    flap.moveTo(3, 7.5);
    flap.lineTo(15.5, 7.5);
    flap.lineTo(13.5, 13.5);
    flap.lineTo(1.5, 13.5);
    flap.closeSubpath();
    p.drawPath(flap);
  }
}

}  // namespace

QPixmap DrawImage(const std::string& listName, int index, int size) {
  QPixmap pm(size, size);
  // The transparent fill lets the background show around the shapes.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Scales the 16-unit drawings to the requested size, e.g. by 1.5 for 24 pixels.
  p.scale(size / 16.0, size / 16.0);
  if (listName == "ImageList") {
    DrawToolImage(p, index);
  } else if (listName == "ImageListgoods") {
    DrawGoodsImage(p, index);
  } else {
    // A list name that is not recognised gets the plain sheet.
    Sheet(p);
  }
  return pm;
}

QIcon ImageIcon(const ImageList* list, int index) {
  // A missing list or an index outside 0 to Count() - 1 gives a null icon; the list's Width is
  // used as the square pixmap's side.
  if (!list || index < 0 || index >= list->Count()) return {};
  return QIcon(DrawImage(list->Name(), index, list->Width()));
}

}  // namespace zid
