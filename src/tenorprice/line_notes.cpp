/*
 * Keeps one note per goods-grid row in a vector indexed by row. Reads past its end give an empty
 * string, and InsertAt and RemoveAt shift later notes but do nothing for rows beyond the stored
 * ones.
 */
#include "tenorprice/line_notes.h"

namespace zid {
namespace {
const std::string kNone;
}

const std::string& LineNotes::Get(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= notes_.size()) return kNone;
  return notes_[static_cast<size_t>(row)];
}

void LineNotes::Set(int row, std::string text) {
  if (row < 0) return;
  if (static_cast<size_t>(row) >= notes_.size()) {
    // Writing an empty note past the end does not grow the list.
    if (text.empty()) return;
    notes_.resize(static_cast<size_t>(row) + 1);
  }
  notes_[static_cast<size_t>(row)] = std::move(text);
}

void LineNotes::InsertAt(int row) {
  if (row < 0 || static_cast<size_t>(row) >= notes_.size()) return;
  notes_.insert(notes_.begin() + row, std::string());
}

void LineNotes::RemoveAt(int row) {
  if (row < 0 || static_cast<size_t>(row) >= notes_.size()) return;
  notes_.erase(notes_.begin() + row);
}

}  // namespace zid
