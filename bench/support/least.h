#pragma once
// On a shared machine the least of several repetitions is the steadiest figure:
// ->ComputeStatistics("min", zid::bench::Least).

#include <algorithm>
#include <vector>

namespace zid::bench {

inline double Least(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

}  // namespace zid::bench
