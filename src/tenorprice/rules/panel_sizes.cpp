/*
 * Fits stored panel sizes into a span. Each size is first raised to its minimum. If the minimums
 * do not fit, the span is split evenly; otherwise the panel with the most room above its minimum
 * shrinks repeatedly until the total fits.
 */
#include "tenorprice/rules/panel_sizes.h"

#include <algorithm>

namespace zid {

std::vector<int> FitPanelSizes(const std::vector<PanelSize>& panels, int span, int restMinimum) {
  std::vector<int> out, minimum;
  int needed = restMinimum;
  for (const PanelSize& p : panels) {
    minimum.push_back(std::max(0, p.minimum));
    out.push_back(std::max(p.size, minimum.back()));
    needed += minimum.back();
  }
  if (span < needed) {
    // The rest panel counts in the division: a span of 300 with 2 panels gives each 100. An empty
    // list returns an empty vector.
    const int share = std::max(0, span) / static_cast<int>(panels.size() + 1);
    return std::vector<int>(panels.size(), share);
  }
  int total = restMinimum;
  for (int s : out) total += s;
  // The loop ends because span >= needed here, so while total exceeds span some panel still stands
  // above its minimum.
  while (total > span) {
    // The largest panel above its minimum gives way, down to its minimum at most.
    size_t big = 0;
    for (size_t i = 1; i < out.size(); ++i)
      if (out[i] - minimum[i] > out[big] - minimum[big]) big = i;
    // For example, with total 500, span 450 and the biggest panel 120 above its minimum, it gives
    // 50 and the loop stops.
    const int give = std::min(total - span, out[big] - minimum[big]);
    out[big] -= give;
    total -= give;
  }
  return out;
}

}  // namespace zid
