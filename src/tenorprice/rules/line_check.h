#pragma once
// Checks on the department lines of a goods line: what keeps the goods line from being left
// (or saved), and the warning for a line whose dates are out of order.

#include <string>
#include <vector>

namespace zid::rules {

using Cells = std::vector<std::string>;

// Why a department line keeps its goods line from being left; empty when it does not. The
// lines are checked in order and the first refusal is said. `category`: the goods line prices
// a goods category, which only takes discounts.
std::string LineRefusal(const Cells& line, bool category);

// The warning for line `lineNo` (counted from 1) when its start date lies after its end
// date; empty when the dates are in order.
std::string DateOrderWarning(const Cells& line, int lineNo);

}  // namespace zid::rules
