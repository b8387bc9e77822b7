#pragma once
// RecordStore: the records of a client data set in slots, one typed column per field
// (std::string cells for texts, int64 for integers, double for floats, a null flag each).
// Freed slots go to a free list, so deleting a record never moves another; a slot's
// generation changes when it is freed, which is what makes bookmarks detect deleted records.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data_packet.h"

namespace zid {

class RecordStore {
 public:
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

  RecordStore() = default;
  explicit RecordStore(const std::vector<FieldDef>& fields);

  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  std::uint32_t SlotCount() const { return static_cast<std::uint32_t>(label_.size()); }

  // A slot with every cell null; not live until MarkLive.
  std::uint32_t Allocate();
  // Clears the slot's cells, bumps its generation and puts it on the free list.
  void Release(std::uint32_t slot);
  // Grows every column by `count` null slots at once (bulk load); returns the first.
  std::uint32_t AppendSlots(std::uint32_t count);

  bool Live(std::uint32_t slot) const { return live_[slot] != 0; }
  void MarkLive(std::uint32_t slot, bool live) { live_[slot] = live ? 1 : 0; }
  std::uint32_t Generation(std::uint32_t slot) const { return generation_[slot]; }
  // Position in insertion order; compared, never shown.
  std::uint64_t Label(std::uint32_t slot) const { return label_[slot]; }
  void SetLabel(std::uint32_t slot, std::uint64_t label) { label_[slot] = label; }

  bool IsNull(std::uint32_t slot, int col) const { return columns_[Col(col)].nulls[slot] != 0; }
  const std::string& Text(std::uint32_t slot, int col) const {
    return columns_[Col(col)].texts[slot];
  }
  std::int64_t Int(std::uint32_t slot, int col) const { return columns_[Col(col)].ints[slot]; }
  double Float(std::uint32_t slot, int col) const { return columns_[Col(col)].floats[slot]; }

  void SetNull(std::uint32_t slot, int col);
  void SetText(std::uint32_t slot, int col, std::string_view v);
  void SetInt(std::uint32_t slot, int col, std::int64_t v);
  void SetFloat(std::uint32_t slot, int col, double v);

  // Direct column access for bulk loading.
  std::vector<std::string>& TextColumn(int col) { return columns_[Col(col)].texts; }
  std::vector<std::int64_t>& IntColumn(int col) { return columns_[Col(col)].ints; }
  std::vector<double>& FloatColumn(int col) { return columns_[Col(col)].floats; }
  std::vector<std::uint8_t>& NullColumn(int col) { return columns_[Col(col)].nulls; }

  // Makes every cell of a column null again, releasing its texts.
  void ClearColumn(int col);
  void CopyCells(std::uint32_t from, std::uint32_t to);
  void SwapCells(std::uint32_t a, std::uint32_t b);

 private:
  struct Column {
    FieldType type = FieldType::Text;
    std::vector<std::string> texts;
    std::vector<std::int64_t> ints;
    std::vector<double> floats;
    std::vector<std::uint8_t> nulls;
  };
  static std::size_t Col(int col) { return static_cast<std::size_t>(col); }
  void Resize(Column& c, std::size_t n);

  std::vector<Column> columns_;
  std::vector<std::uint64_t> label_;
  std::vector<std::uint32_t> generation_;
  std::vector<std::uint8_t> live_;
  std::vector<std::uint32_t> free_;
};

}  // namespace zid
