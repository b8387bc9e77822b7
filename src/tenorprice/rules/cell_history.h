#pragma once
// The last edits of a grid's lines, for Ctrl+Z: each step holds every cell the edit changed
// (the cell typed and the cells derived from it) with the text it had before. The window
// keeps the lines as they stood after the last step and records the difference at each
// point where an edit is done (a cell left, a fill down, a paste).

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace zid::rules {

using Lines = std::vector<std::vector<std::string>>;

struct CellChange {
  size_t line;
  size_t col;
  std::string before;
};
using EditStep = std::vector<CellChange>;

class CellHistory {
 public:
  static constexpr size_t kDepth = 20;

  // Starts over from `lines` (another goods line, a load, a save, lines added or removed).
  void Reset(Lines lines);
  // The lines as the last step left them.
  const Lines& Base() const { return base_; }
  // The cells in which `now` differs from the base, as one step; the base becomes `now`.
  // False when nothing changed.
  bool Record(const Lines& now);
  // The cells to put back to undo what differs from the base (an edit not yet done), or
  // else the last step, which is dropped; the base follows. Empty when there is nothing.
  EditStep Undo(const Lines& now);
  bool Empty() const { return steps_.empty(); }

 private:
  static EditStep Difference(const Lines& from, const Lines& to);
  std::deque<EditStep> steps_;
  Lines base_;
};

}  // namespace zid::rules
