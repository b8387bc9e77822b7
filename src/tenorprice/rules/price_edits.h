#pragma once
// Editing the price cells of a department line: which characters a cell takes, and what a
// value becomes when its cell is left, together with the cells that follow from it (the
// special supply price with and without tax, the margins, the limited price in its two
// price modes, the rise or fall sign). Free functions over the line's texts; the window
// applies them in commands/price_edits.cpp. t is the goods' input tax rate as a fraction.

#include <string>
#include <string_view>
#include <vector>

namespace zid::rules {

using Cells = std::vector<std::string>;

// Whether a department-grid column takes the typed character; Backspace and Enter always
// pass.
bool PriceKeyAccepted(int col, char32_t ch);

// What leaving a price cell decided.
struct CellVerdict {
  enum class Kind {
    Taken,       // the value stands; the line holds its new cells
    NotANumber,  // the cell's text is no number
    Error,       // `text` is the error to raise
    Refused,     // `text` is the information to show; the value is refused silently
  };
  Kind kind = Kind::Taken;
  std::string text;
};

// Normalises cell `col` of `line` and rewrites the cells that follow from it. Nothing
// happens for a line without a department code or an empty cell. Unless the verdict is
// Taken, `line` may hold partial changes: the caller works on a copy and keeps the cell
// current. The start time's uniqueness within its department is the caller's check
// (StartTimeClash).
CellVerdict ValidatePriceValue(Cells& line, int col, double t);

// Line `other` is another time slot of the same department starting at the same time.
bool StartTimeClash(const Cells& line, const Cells& other);

}  // namespace zid::rules
