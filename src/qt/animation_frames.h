#pragma once
// Frames of the animation control: a small AVI reader (uncompressed or RLE8 video, the
// kind such clips are made of) and the built-in looping animations drawn when there is no
// file.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <string>
#include <vector>

#include "platform/basic_controls.h"

namespace zid {

struct AnimationClip {
  std::vector<QImage> frames;
  int frameMs = 100;
};

// The clip of an AVI file, or an empty clip when the file is missing or not in a form
// this reader knows (the caller then draws the built-in animation).
AnimationClip LoadAnimationFile(const std::string& path);
// Decodes AVI bytes; exposed for tests.
AnimationClip DecodeAvi(const std::string& bytes);
// One frame of a built-in animation (the folder search for every kind).
void DrawBuiltInAnimation(QPainter& painter, const QRect& area, CommonAnimation kind, int frame);

}  // namespace zid
