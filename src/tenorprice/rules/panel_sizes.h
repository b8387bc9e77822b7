#pragma once
// Panel sizes read from the settings file, fitted to the window: a stored size may come from
// a larger screen, an older layout or a hand-edited file, and must not squeeze a neighbour
// to nothing or vanish itself.

#include <vector>

namespace zid {

struct PanelSize {
  int size;     // as stored
  int minimum;  // the least the panel stays usable at
};

// Fits the panels into `span` pixels that they share with one more panel taking the rest,
// which keeps `restMinimum`. Each panel gets at least its minimum; when the span is short,
// the largest panels give way first. A span too small for every minimum shares it evenly.
std::vector<int> FitPanelSizes(const std::vector<PanelSize>& panels, int span, int restMinimum);

}  // namespace zid
