/*
 * Implements the slot store. Each column keeps only the vector that matches its type, sized to the
 * slot count, plus a null flag per slot. Slots come from Allocate, which reuses freed slots before
 * it grows the store, or from AppendSlots for bulk loads. Release returns a slot and bumps its
 * generation. The cell setters clear the null flag, while SetNull, Release and ClearColumn set it.
 */
#include "platform/record_store.h"

#include <algorithm>
#include <utility>

namespace zid {

RecordStore::RecordStore(const std::vector<FieldDef>& fields) {
  columns_.resize(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) columns_[i].type = fields[i].type;
}

// New slots start null (flag 1) with zero or empty values. Only the vector for the column's type
// grows; the others stay empty, which is how the methods below tell a column's kind.
void RecordStore::Resize(Column& c, std::size_t n) {
  c.nulls.resize(n, 1);
  switch (c.type) {
    case FieldType::Text:
    case FieldType::Memo: c.texts.resize(n); break;
    case FieldType::Integer:
    case FieldType::LargeInt: c.ints.resize(n, 0); break;
    case FieldType::Float: c.floats.resize(n, 0); break;
  }
}

std::uint32_t RecordStore::AppendSlots(std::uint32_t count) {
  const std::uint32_t first = SlotCount();
  // The sum is taken in size_t, so it cannot wrap in 32 bits.
  const std::size_t n = std::size_t{first} + count;
  for (auto& c : columns_) Resize(c, n);
  label_.resize(n, 0);
  generation_.resize(n, 0);
  live_.resize(n, 0);
  return first;
}

std::uint32_t RecordStore::Allocate() {
  if (free_.empty()) {
    // Records appended one by one grow every column by a share of the store at a time,
    // not by one slot each; the spare slots are handed out in order.
    const std::uint32_t count = std::max<std::uint32_t>(16, SlotCount() / 8);
    const std::uint32_t first = AppendSlots(count);
    // Example: a store of 800 slots grows by 100. Slot 800 is returned, and 899 down to 801 are
    // pushed, so the next calls pop 801, 802 and so on.
    for (std::uint32_t s = first + count - 1; s > first; --s) free_.push_back(s);
    return first;
  }
  const std::uint32_t slot = free_.back();
  free_.pop_back();
  return slot;
}

void RecordStore::Release(std::uint32_t slot) {
  for (auto& c : columns_) {
    c.nulls[slot] = 1;
    // Swapping with an empty string frees the text's buffer; SetNull uses clear(), which keeps it.
    if (!c.texts.empty()) std::string().swap(c.texts[slot]);
  }
  live_[slot] = 0;
  ++generation_[slot];
  free_.push_back(slot);
}

void RecordStore::SetNull(std::uint32_t slot, int col) {
  Column& c = columns_[Col(col)];
  c.nulls[slot] = 1;
  if (!c.texts.empty()) c.texts[slot].clear();
  if (!c.ints.empty()) c.ints[slot] = 0;
  if (!c.floats.empty()) c.floats[slot] = 0;
}

void RecordStore::SetText(std::uint32_t slot, int col, std::string_view v) {
  Column& c = columns_[Col(col)];
  c.texts[slot].assign(v);
  c.nulls[slot] = 0;
}

void RecordStore::SetInt(std::uint32_t slot, int col, std::int64_t v) {
  Column& c = columns_[Col(col)];
  c.ints[slot] = v;
  c.nulls[slot] = 0;
}

void RecordStore::SetFloat(std::uint32_t slot, int col, double v) {
  Column& c = columns_[Col(col)];
  c.floats[slot] = v;
  c.nulls[slot] = 0;
}

void RecordStore::ClearColumn(int col) {
  Column& c = columns_[Col(col)];
  const std::size_t n = c.nulls.size();
  Column fresh;
  fresh.type = c.type;
  Resize(fresh, n);
  c = std::move(fresh);
}

void RecordStore::CopyCells(std::uint32_t from, std::uint32_t to) {
  for (auto& c : columns_) {
    c.nulls[to] = c.nulls[from];
    if (!c.texts.empty()) c.texts[to] = c.texts[from];
    if (!c.ints.empty()) c.ints[to] = c.ints[from];
    if (!c.floats.empty()) c.floats[to] = c.floats[from];
  }
}

void RecordStore::SwapCells(std::uint32_t a, std::uint32_t b) {
  for (auto& c : columns_) {
    std::swap(c.nulls[a], c.nulls[b]);
    if (!c.texts.empty()) std::swap(c.texts[a], c.texts[b]);
    if (!c.ints.empty()) std::swap(c.ints[a], c.ints[b]);
    if (!c.floats.empty()) std::swap(c.floats[a], c.floats[b]);
  }
}

}  // namespace zid
