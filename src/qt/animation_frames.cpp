/*
 * Turns AVI bytes into a list of frame images, and draws a fallback animation when there are none.
 * DecodeAvi checks the RIFF header and hands the rest to Reader. Reader's Walk descends through
 * the chunks: ReadFormat stores the first usable stream format, and Decode turns each later video
 * chunk into an image. Frames build on one another, because each decoded image starts as a copy of
 * the last accepted frame. Reader holds the clip, the format and whether a format was accepted,
 * and these steps share that state.
 */
#include "qt/animation_frames.h"

#include <QFile>
#include <QPainterPath>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zid {
namespace {

// Little-endian 32-bit read. A field that runs past the buffer reads as 0; for example, a
// truncated width then fails ReadFormat's width check.
std::uint32_t U32(const std::string& b, size_t at) {
  if (at + 4 > b.size()) return 0;
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// The 16-bit counterpart, which also reads 0 when the field runs past the buffer.
std::uint16_t U16(const std::string& b, size_t at) {
  if (at + 2 > b.size()) return 0;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

struct VideoFormat {
  int width = 0;
  int height = 0;  // positive: bottom-up rows
  int bits = 0;
  std::uint32_t compression = 0;  // 0 uncompressed, 1 RLE8
  // Colours as read from the stream, in file order; Colour indexes into them.
  std::vector<QRgb> palette;
};

// Holds a reference to the input bytes, so it must not outlive the string given to DecodeAvi.
struct Reader {
  const std::string& b;
  AnimationClip clip;
  VideoFormat format;
  bool formatSeen = false;

  // Each chunk is a four-character id, a 32-bit size and a body padded to even length. A chunk
  // that claims more bytes than its container holds ends the walk at this level.
  void Walk(size_t from, size_t to) {
    size_t at = from;
    // Stops once 2000 frames are collected, which bounds memory for long files; nested walks check
    // the same limit.
    while (at + 8 <= to && clip.frames.size() < 2000) {
      const std::string id = b.substr(at, 4);
      const std::uint32_t size = U32(b, at + 4);
      const size_t body = at + 8;
      if (body + size > to) return;
      if (id == "LIST" || id == "RIFF") {
        // Container chunks skip their four-byte list type, and their body is walked as a nested
        // range.
        Walk(body + 4, body + size);
      } else if (id == "avih") {
        // The main header's first value, divided by 1000 in whole numbers; for example, 66666
        // gives 66 ms.
        clip.frameMs = static_cast<int>(U32(b, body) / 1000);
      } else if (id == "strf" && !formatSeen && size >= 40) {
        // Only the first acceptable format is kept. A chunk under 40 bytes cannot hold the fields
        // ReadFormat reads.
        ReadFormat(body, size);
      } else if (formatSeen && id.size() == 4 && (id.substr(2) == "db" || id.substr(2) == "dc")) {
        QImage frame = Decode(body, size);
        if (!frame.isNull()) clip.frames.push_back(std::move(frame));
      }
      // An odd size gets one pad byte. For example, size 7 moves the walk 8 + 7 + 1 = 16 bytes
      // past the chunk start.
      at = body + size + (size & 1);
    }
  }

  void ReadFormat(size_t at, std::uint32_t size) {
    // Fields sit at fixed offsets from the body start. The first value is the header length, and
    // the palette begins right after it.
    format.width = static_cast<std::int32_t>(U32(b, at + 4));
    format.height = static_cast<std::int32_t>(U32(b, at + 8));
    format.bits = U16(b, at + 14);
    format.compression = U32(b, at + 16);
    std::uint32_t colours = U32(b, at + 32);
    // A colour count of zero at 8 bits or fewer means the full table; for example, 8 bits gives
    // 256 entries.
    if (colours == 0 && format.bits <= 8) colours = 1u << format.bits;
    const size_t header = U32(b, at);
    // Stops at the chunk's end. A short table leaves the higher indexes to Colour's grey fallback.
    for (std::uint32_t i = 0; i < colours && header + 4 * i + 4 <= size; ++i) {
      const size_t p = at + header + 4 * i;
      // Palette entries are stored blue, green, red, so the bytes are taken in reverse.
      format.palette.push_back(qRgb(static_cast<unsigned char>(b[p + 2]),
                                    static_cast<unsigned char>(b[p + 1]),
                                    static_cast<unsigned char>(b[p])));
    }
    // Only uncompressed 8, 24 or 32-bit video and 8-bit RLE8 are accepted, and each dimension is
    // capped at 4096.
    const bool known =
        (format.compression == 0 && (format.bits == 8 || format.bits == 24 || format.bits == 32)) ||
        (format.compression == 1 && format.bits == 8);
    formatSeen = known && format.width > 0 && format.width <= 4096 && format.height != 0 &&
                 std::abs(format.height) <= 4096;
  }

  QRgb Colour(int index) const {
    const auto i = static_cast<size_t>(index);
    // An index past the palette becomes a grey of that level; for example, 200 gives
    // rgb(200,200,200).
    return i < format.palette.size() ? format.palette[i] : qRgb(index, index, index);
  }

  QImage Decode(size_t at, std::uint32_t size) {
    // A negative height means top-down rows; its magnitude is the image height.
    const int w = format.width, h = std::abs(format.height);
    QImage img(w, h, QImage::Format_RGB32);
    if (!clip.frames.empty()) {
      img = clip.frames.back().copy();  // RLE frames draw over the previous one
    } else {
      img.fill(Colour(0));
    }
    const auto setPixel = [&](int x, int row, QRgb c) {
      // With a positive height, row 0 lands on the bottom line, y = h-1. Writes outside the image
      // are dropped.
      const int y = format.height > 0 ? h - 1 - row : row;
      if (x >= 0 && x < w && y >= 0 && y < h) img.setPixel(x, y, c);
    };
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(b[at + i]); };
    if (format.compression == 0) {
      const int bytesPerPixel = format.bits / 8;
      // Rows are rounded up to 4 bytes; for example, width 3 at 24 bits takes 9 bytes and is
      // stored as 12.
      const size_t stride = (static_cast<size_t>(w) * bytesPerPixel + 3) & ~size_t{3};
      // Too little data yields a null image, which Walk does not add to the clip.
      if (stride * static_cast<size_t>(h) > size) return {};
      for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
          const size_t p =
              stride * static_cast<size_t>(row) + static_cast<size_t>(x * bytesPerPixel);
          setPixel(x, row,
                   bytesPerPixel == 1 ? Colour(byte(p)) : qRgb(byte(p + 2), byte(p + 1), byte(p)));
        }
      }
      return img;
    }
    // RLE8: runs, literal strings, end of line, end of frame and jumps.
    int x = 0, row = 0;
    size_t i = 0;
    // Data comes in byte pairs. A non-zero first byte repeats the second byte's colour that many
    // times; a zero first byte is an escape, and the second byte chooses which one.
    while (i + 1 < size) {
      const int count = byte(i), value = byte(i + 1);
      i += 2;
      if (count > 0) {
        for (int k = 0; k < count; ++k) setPixel(x++, row, Colour(value));
      } else if (value == 0) {
        x = 0, ++row;
      } else if (value == 1) {
        break;
      } else if (value == 2) {
        if (i + 1 >= size) break;
        // A jump moves right and down from the current point without resetting x.
        x += byte(i), row += byte(i + 1);
        i += 2;
      } else {
        for (int k = 0; k < value && i < size; ++k) setPixel(x++, row, Colour(byte(i++)));
        // Literal strings are padded to even length; for example, 0,3 is followed by three indexes
        // and one pad byte.
        if (value & 1) ++i;
      }
    }
    return img;
  }
};

}  // namespace

AnimationClip DecodeAvi(const std::string& bytes) {
  // Needs the RIFF tag and the AVI form type; anything else gives an empty clip.
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "AVI ") != 0) {
    return {};
  }
  Reader reader{bytes, {}, {}, false};
  // The walk starts after the 12-byte file header.
  reader.Walk(12, bytes.size());
  // Falls back to 100 ms when no header gave a frame time of at least 1 ms.
  if (reader.clip.frameMs <= 0) reader.clip.frameMs = 100;
  return std::move(reader.clip);
}

AnimationClip LoadAnimationFile(const std::string& path) {
  QFile f(QString::fromStdString(path));
  // A file that won't open, or is larger than 64 MiB, gives an empty clip.
  if (!f.open(QIODevice::ReadOnly) || f.size() > 64 * 1024 * 1024) return {};
  const QByteArray data = f.readAll();
  return DecodeAvi(std::string(data.constData(), static_cast<size_t>(data.size())));
}

void DrawBuiltInAnimation(QPainter& p, const QRect& area, CommonAnimation, int frame) {
  // Painter state is saved so that the scaling and pens set here don't leak to the caller's
  // painter.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Fits an 80 by 50 design space into the area while keeping its aspect ratio. The kind argument
  // is ignored.
  const double s = std::min(area.width() / 80.0, area.height() / 50.0);
  p.translate(area.topLeft());
  p.scale(s, s);
  // A folder...
  p.setPen(QPen(QColor(150, 110, 20), 1));
  p.setBrush(QColor(240, 200, 80));
  QPainterPath folder;
  folder.moveTo(8, 14);
  folder.lineTo(20, 14);
  folder.lineTo(24, 18);
  folder.lineTo(44, 18);
  folder.lineTo(44, 42);
  folder.lineTo(8, 42);
  folder.closeSubpath();
  p.drawPath(folder);
  p.setBrush(QColor(250, 220, 120));
  p.drawRect(QRectF(8, 22, 36, 20));
  // ...searched by a magnifying glass that circles over it.
  const double angle = frame * 0.35;
  // The glass circles an ellipse with radii 12 and 8 around (44,26), moving 0.35 radians per
  // frame, so one turn takes about 18 frames.
  const QPointF c(44 + 12 * std::cos(angle), 26 + 8 * std::sin(angle));
  p.setPen(QPen(QColor(70, 70, 70), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c + QPointF(6, 6), c + QPointF(14, 14));
  p.setPen(QPen(QColor(60, 60, 60), 2));
  p.setBrush(QColor(200, 230, 255, 170));
  p.drawEllipse(c, 8, 8);
  p.restore();
}

}  // namespace zid
