/*
 * Keeps an undo stack of cell edits against a base copy of the grid's lines. Record compares the
 * base with the current lines, stores each changed cell's old text as one step and makes the
 * current lines the new base. Undo first returns any edit not yet recorded, and otherwise pops the
 * newest step and writes its old texts back into the base.
 */
#include "tenorprice/rules/cell_history.h"

#include <algorithm>

namespace zid::rules {

void CellHistory::Reset(Lines lines) {
  steps_.clear();
  base_ = std::move(lines);
}

EditStep CellHistory::Difference(const Lines& from, const Lines& to) {
  EditStep step;
  // Only cells that exist in both grids are compared, so added or removed lines or cells leave
  // nothing in a step.
  for (size_t l = 0; l < std::min(from.size(), to.size()); ++l) {
    const auto& a = from[l];
    const auto& b = to[l];
    for (size_t c = 0; c < std::min(a.size(), b.size()); ++c) {
      if (a[c] != b[c]) step.push_back({l, c, a[c]});
    }
  }
  return step;
}

bool CellHistory::Record(const Lines& now) {
  EditStep step = Difference(base_, now);
  base_ = now;
  if (step.empty()) return false;
  steps_.push_back(std::move(step));
  // At most kDepth (20) steps are kept; the 21st record drops the oldest.
  if (steps_.size() > kDepth) steps_.pop_front();
  return true;
}

EditStep CellHistory::Undo(const Lines& now) {
  EditStep step = Difference(base_, now);
  // A pending difference is returned as it is and leaves the base unchanged; the stack is touched
  // only when nothing is pending.
  if (step.empty() && !steps_.empty()) {
    step = std::move(steps_.back());
    steps_.pop_back();
    for (const CellChange& c : step) {
      // Bounds are checked because the base may have changed shape since the step was recorded.
      if (c.line < base_.size() && c.col < base_[c.line].size()) base_[c.line][c.col] = c.before;
    }
  }
  return step;
}

}  // namespace zid::rules
