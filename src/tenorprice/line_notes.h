#pragma once
// The pricing note of every goods-grid row. The list grows with the goods grid, so a bill of
// any length keeps a note per line.

#include <string>
#include <vector>

namespace zid {

class LineNotes {
 public:
  // The note of a row ("" when none was ever set).
  const std::string& Get(int row) const;
  void Set(int row, std::string text);
  // A row inserted at `row`: the notes of that row and below move down one row.
  void InsertAt(int row);
  // Row `row` removed: the notes below move up one row.
  void RemoveAt(int row);
  void Clear() { notes_.clear(); }

 private:
  std::vector<std::string> notes_;
};

}  // namespace zid
