#pragma once
// Static and container controls: panels, group boxes, labels, splitters, shapes, the
// animation control, and image lists.

#include <string>

#include "platform/component.h"
#include "platform/control.h"

namespace zid {

enum class Bevel { None, Lowered, Raised };
enum class TextAlign { Left, Right, Center };

class Panel : public Control {
 public:
  explicit Panel(std::string name, bool flat = false) : Control(std::move(name)), flat_(flat) {}
  const char* Kind() const override { return "Panel"; }
  bool Flat() const { return flat_; }
  Bevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(Bevel b) { Assign(bevelOuter_, b, Prop::Style); }
  Bevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(Bevel b) { Assign(bevelInner_, b, Prop::Style); }
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int w) { Assign(borderWidth_, w, Prop::Style); }
  TextAlign Alignment() const { return alignment_; }
  void SetAlignment(TextAlign a) { Assign(alignment_, a, Prop::Style); }
  // Flat panels: border colour.
  Color BorderColor() const { return borderColor_; }
  void SetBorderColor(Color c) { Assign(borderColor_, c, Prop::Style); }

 private:
  bool flat_;
  Bevel bevelOuter_ = Bevel::Raised;
  Bevel bevelInner_ = Bevel::None;
  int borderWidth_ = 0;
  TextAlign alignment_ = TextAlign::Center;
  Color borderColor_ = clDefault;
};

class GroupBox : public Control {
 public:
  using Control::Control;
  const char* Kind() const override { return "GroupBox"; }
};

class Label : public Control {
 public:
  using Control::Control;
  const char* Kind() const override { return "Label"; }
  TextAlign Alignment() const { return alignment_; }
  void SetAlignment(TextAlign a) { Assign(alignment_, a, Prop::Style); }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v) { Assign(autoSize_, v, Prop::Style); }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v) { Assign(transparent_, v, Prop::Style); }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v) { Assign(wordWrap_, v, Prop::Style); }

 private:
  TextAlign alignment_ = TextAlign::Left;
  bool autoSize_ = true;
  bool transparent_ = false;
  bool wordWrap_ = false;
};

// A splitter resizes the control docked just before it on the same side.
class Splitter : public Control {
 public:
  explicit Splitter(std::string name, bool flat = false) : Control(std::move(name)), flat_(flat) {}
  const char* Kind() const override { return "Splitter"; }
  bool Flat() const { return flat_; }
  int MinSize() const { return minSize_; }
  void SetMinSize(int v) { minSize_ = v; }
  // The control it resizes (the nearest earlier sibling with the same docking), or null.
  Control* Target() const;
  // The user drags the splitter by `delta` pixels (right/down positive).
  virtual bool UserDrag(int delta);

 private:
  bool flat_;
  int minSize_ = 30;
};

enum class ShapeKind { Rectangle, RoundRect, Ellipse };
// How a shape is filled: with its brush colour, not at all, or hatched in that colour.
enum class BrushStyle { Solid, Clear, DiagCross };

class Shape : public Control {
 public:
  using Control::Control;
  const char* Kind() const override { return "Shape"; }
  ShapeKind GetShape() const { return shape_; }
  void SetShape(ShapeKind s) { Assign(shape_, s, Prop::Style); }
  Color PenColor() const { return penColor_; }
  void SetPenColor(Color c) { Assign(penColor_, c, Prop::Style); }
  Color BrushColor() const { return brushColor_; }
  void SetBrushColor(Color c) { Assign(brushColor_, c, Prop::Style); }
  BrushStyle GetBrushStyle() const { return brushStyle_; }
  void SetBrushStyle(BrushStyle b) { Assign(brushStyle_, b, Prop::Style); }

 private:
  ShapeKind shape_ = ShapeKind::Rectangle;
  Color penColor_ = clBlack;
  Color brushColor_ = clWhite;
  BrushStyle brushStyle_ = BrushStyle::Solid;
};

// A looping animation: a file, or a built-in animation of the system when no file is set.
enum class CommonAnimation { None, FindFolder, FindFile, CopyFiles };

class Animation : public Control {
 public:
  using Control::Control;
  const char* Kind() const override { return "Animation"; }
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string f) { Assign(fileName_, std::move(f), Prop::Style); }
  CommonAnimation Common() const { return common_; }
  void SetCommon(CommonAnimation c) { Assign(common_, c, Prop::Style); }
  bool Active() const { return active_; }
  void SetActive(bool v) { Assign(active_, v, Prop::Style); }

 private:
  std::string fileName_;
  CommonAnimation common_ = CommonAnimation::None;
  bool active_ = false;
};

// Images of buttons and tree nodes. Only their count and size matter to the model; the
// renderer draws image i of a list by name.
class ImageList : public Component {
 public:
  explicit ImageList(std::string name, int count = 0, int width = 16, int height = 16)
      : Component(std::move(name)), count_(count), width_(width), height_(height) {}
  const char* Kind() const override { return "ImageList"; }
  int Count() const { return count_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int count_;
  int width_;
  int height_;
};

}  // namespace zid
