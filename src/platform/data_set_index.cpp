/*
 * Implements comparison and ordering for DataSetIndex over a RecordStore. Per-field comparers put
 * nulls first, texts in byte order with optional ASCII folding and numbers in numeric order with
 * NaN last; CompareKeys chains them over the resolved parts and negates for descending, and Before
 * breaks ties with the store's labels. Resolve must succeed first, since parts_ maps names to
 * columns. Sorted orders records for Build by sorting 24-byte encoded key prefixes and falls back
 * to Before only when prefixes tie; Insert, Find, Erase and LowerBound search the RecordTree with
 * predicates built on the same order.
 */
#include "platform/data_set_index.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace zid {
namespace {

inline unsigned char Fold(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Both paths compare bytes as unsigned, so they agree on order; when one text is a prefix of the
// other the shorter comes first, e.g. "ab" before "abc".
int CompareTexts(std::string_view a, std::string_view b, bool caseInsensitive) {
  if (!caseInsensitive) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = Fold(static_cast<unsigned char>(a[i]));
    const unsigned char y = Fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

template <class T>
int CompareNumbers(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// A total order on doubles: NaN after every number and equal to itself.
int CompareFloats(double a, double b) {
  // E.g. (NaN, 1.0) gives 1, (NaN, NaN) gives 0, so sorting with NaNs present still has a
  // consistent order.
  const bool na = std::isnan(a), nb = std::isnan(b);
  if (na || nb) return na == nb ? 0 : (na ? 1 : -1);
  return CompareNumbers(a, b);
}

// An empty prefix matches every cell.
bool StartsWith(std::string_view cell, std::string_view prefix, bool caseInsensitive) {
  if (prefix.size() > cell.size()) return false;
  return CompareTexts(cell.substr(0, prefix.size()), prefix, caseInsensitive) == 0;
}

}  // namespace

// k starts null; only the member matching the field's kind is filled, the others keep their
// defaults.
KeyValue MakeKeyValue(const Variant& v, FieldType type) {
  KeyValue k;
  if (v.IsEmptyOrNull()) return k;
  k.null = false;
  switch (type) {
    case FieldType::Text:
    case FieldType::Memo: k.text = v.AsText(); break;
    case FieldType::Integer:
    case FieldType::LargeInt: k.i = v.AsInt(); break;
    case FieldType::Float: k.f = v.AsFloat(); break;
  }
  return k;
}

int CompareCells(const RecordStore& s, std::uint32_t a, std::uint32_t b, const KeyPart& p,
                 bool caseInsensitive) {
  const bool na = s.IsNull(a, p.column), nb = s.IsNull(b, p.column);
  // Nulls come first here, but CompareKeys negates descending results, so there they come last.
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  switch (p.type) {
    case FieldType::Text:
    case FieldType::Memo:
      return CompareTexts(s.Text(a, p.column), s.Text(b, p.column), caseInsensitive);
    case FieldType::Integer:
    case FieldType::LargeInt: return CompareNumbers(s.Int(a, p.column), s.Int(b, p.column));
    case FieldType::Float: return CompareFloats(s.Float(a, p.column), s.Float(b, p.column));
  }
  return 0;
}

int CompareCellToValue(const RecordStore& s, std::uint32_t slot, const KeyPart& p,
                       const KeyValue& v, bool caseInsensitive) {
  const bool n = s.IsNull(slot, p.column);
  // A null search value equals only null cells and sorts before every value.
  if (n || v.null) return n == v.null ? 0 : (n ? -1 : 1);
  switch (p.type) {
    case FieldType::Text:
    case FieldType::Memo: return CompareTexts(s.Text(slot, p.column), v.text, caseInsensitive);
    case FieldType::Integer:
    case FieldType::LargeInt: return CompareNumbers(s.Int(slot, p.column), v.i);
    case FieldType::Float: return CompareFloats(s.Float(slot, p.column), v.f);
  }
  return 0;
}

bool CellMatches(const RecordStore& s, std::uint32_t slot, const KeyPart& p, const KeyValue& v,
                 bool caseInsensitive, bool partial) {
  // Prefix matching only applies to a non-null value on a text field: "ab" matches the cell "abc",
  // a null cell never matches; every other case needs exact equality.
  if (partial && !v.null && IsTextType(p.type))
    return !s.IsNull(slot, p.column) && StartsWith(s.Text(slot, p.column), v.text, caseInsensitive);
  return CompareCellToValue(s, slot, p, v, caseInsensitive) == 0;
}

// Only spaces are trimmed; e.g. " f_a ; ;f_b;" gives {"f_a", "f_b"}, the blank and trailing pieces
// dropped.
std::vector<std::string> SplitFieldList(std::string_view list) {
  std::vector<std::string> out;
  while (!list.empty()) {
    const auto semi = list.find(';');
    std::string_view name = list.substr(0, semi);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (!name.empty()) out.emplace_back(name);
    if (semi == std::string_view::npos) break;
    list.remove_prefix(semi + 1);
  }
  return out;
}

DataSetIndex::DataSetIndex(std::string name, std::vector<std::string> fieldNames,
                           IndexOptions options)
    : name_(std::move(name)), fieldNames_(std::move(fieldNames)), options_(options) {}

std::string DataSetIndex::Resolve(const std::vector<FieldDef>& fields) {
  // Everything is reset first, so a failed Resolve leaves the index unresolved with an empty tree;
  // parts_ may still hold the fields found before the missing one.
  parts_.clear();
  resolved_ = false;
  tree_.Clear();
  for (const auto& name : fieldNames_) {
    const int col = FindFieldDef(fields, name);
    if (col < 0) return name;
    parts_.push_back({col, fields[static_cast<std::size_t>(col)].type});
  }
  resolved_ = true;
  return {};
}

int DataSetIndex::CompareKeys(const RecordStore& s, std::uint32_t a, std::uint32_t b) const {
  for (const auto& p : parts_) {
    const int c = CompareCells(s, a, b, p, options_.caseInsensitive);
    // The first differing part decides; negating the result reverses null placement as well as
    // values.
    if (c != 0) return options_.descending ? -c : c;
  }
  return 0;
}

int DataSetIndex::CompareToKey(const RecordStore& s, std::uint32_t slot,
                               const std::vector<KeyValue>& key) const {
  // Only min(key size, parts) fields are compared, so a shorter key searches by prefix and an
  // empty key equals every record.
  const std::size_t n = std::min(key.size(), parts_.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int c = CompareCellToValue(s, slot, parts_[i], key[i], options_.caseInsensitive);
    if (c != 0) return options_.descending ? -c : c;
  }
  return 0;
}

namespace {

// The first 24 bytes of a key in an encoding whose bytewise order is the key order: per
// field a null mark (0) or a value mark (1) and the value (texts end in 00 00 with NUL bytes
// escaped as 00 FF, numbers big-endian with the sign flipped); descending keys inverted.
// Sorting on it keeps nearly every comparison inside the array being sorted instead of
// reaching into each record's cells.
struct SortEntry {
  // The 24 bytes packed eight to a word, most significant first, so comparing words in order is
  // comparing the bytes in order.
  std::uint64_t words[3];
  std::uint32_t slot;
  bool complete;  // the whole key fits: equal encodings mean equal keys
};

// Collects key bytes up to 24; the first byte that does not fit sets full_ and it and all later
// bytes are dropped, so a key of exactly 24 bytes still counts as complete. Unused bytes stay
// zero.
class KeyEncoder {
 public:
  bool Full() const { return full_; }
  void Put(unsigned char b) {
    if (n_ < sizeof bytes_)
      bytes_[n_++] = b;
    else
      full_ = true;
  }
  void PutBigEndian(std::uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0 && !full_; --i) Put(static_cast<unsigned char>(v >> (8 * i)));
  }
  void Finish(SortEntry& e, bool invert) const {
    for (int w = 0; w < 3; ++w) {
      std::uint64_t v = 0;
      for (int i = 0; i < 8; ++i) v = (v << 8) | bytes_[w * 8 + i];
      // Inverting every word reverses the prefix order for descending indexes, matching the
      // negation in CompareKeys.
      e.words[w] = invert ? ~v : v;
    }
    e.complete = !full_;
  }

 private:
  unsigned char bytes_[24] = {};
  std::size_t n_ = 0;
  bool full_ = false;
};

void EncodeKey(const RecordStore& s, std::uint32_t slot, const std::vector<KeyPart>& parts,
               const IndexOptions& options, SortEntry& e) {
  KeyEncoder k;
  constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
  for (const KeyPart& p : parts) {
    if (k.Full()) break;
    // A null mark 0 below the value mark 1 puts nulls first, as CompareCells does.
    if (s.IsNull(slot, p.column)) {
      k.Put(0);
      continue;
    }
    k.Put(1);
    switch (p.type) {
      case FieldType::Text:
      case FieldType::Memo:
        for (char ch : s.Text(slot, p.column)) {
          if (k.Full()) break;
          unsigned char c = static_cast<unsigned char>(ch);
          if (options.caseInsensitive) c = Fold(c);
          k.Put(c);
          // Escaping NUL as 00 FF and ending texts with 00 00 keeps prefix order: "a" (61 00 00)
          // sorts before "a\0" (61 00 FF 00 00), which sorts before "ab" (61 62 00 00).
          if (c == 0) k.Put(0xFF);
        }
        k.Put(0);
        k.Put(0);
        break;
      case FieldType::Integer:
        // Flipping the sign bit makes unsigned order equal signed order: -1 becomes 7FFFFFFF, 0
        // becomes 80000000.
        k.PutBigEndian(static_cast<std::uint32_t>(s.Int(slot, p.column)) ^ 0x80000000u, 4);
        break;
      case FieldType::LargeInt:
        k.PutBigEndian(static_cast<std::uint64_t>(s.Int(slot, p.column)) ^ kSign, 8);
        break;
      case FieldType::Float: {
        const double d = s.Float(slot, p.column);
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
        // Positive doubles get the sign bit set and negatives are fully inverted, so a larger
        // magnitude negative encodes lower; NaN encodes as all ones, last, as in CompareFloats.
        k.PutBigEndian(std::isnan(d) ? ~std::uint64_t{0} : ((bits & kSign) ? ~bits : bits | kSign),
                       8);
        break;
      }
    }
  }
  e.slot = slot;
  k.Finish(e, options.descending);
}

}  // namespace

std::vector<std::uint32_t> DataSetIndex::Sorted(const RecordStore& s,
                                                std::vector<std::uint32_t> ids) const {
  bool sorted = true;
  // Input already in order costs n - 1 comparisons and returns unchanged.
  for (std::size_t i = 1; i < ids.size() && sorted; ++i) sorted = Before(s, ids[i - 1], ids[i]);
  if (sorted) return ids;
  std::vector<SortEntry> entries(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) EncodeKey(s, ids[i], parts_, options_, entries[i]);
  std::sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
    for (int w = 0; w < 3; ++w)
      if (a.words[w] != b.words[w]) return a.words[w] < b.words[w];
    // Equal complete encodings mean equal keys, so only the labels are left to decide, as in
    // Before; a truncated prefix needs the full comparison.
    if (a.complete && b.complete) return s.Label(a.slot) < s.Label(b.slot);
    return Before(s, a.slot, b.slot);
  });
  for (std::size_t i = 0; i < entries.size(); ++i) ids[i] = entries[i].slot;
  return ids;
}

void DataSetIndex::Insert(const RecordStore& s, std::uint32_t slot) {
  // Before is total through the labels, so the slot has one position; its cells and label must
  // already be in the store.
  tree_.Insert(slot, [&](std::uint32_t e) { return Before(s, e, slot); });
}

RecordTree::Cursor DataSetIndex::Find(const RecordStore& s, std::uint32_t slot) const {
  // The first entry not before the slot is the slot itself when it is in the tree.
  return tree_.LowerBound([&](std::uint32_t e) { return Before(s, e, slot); });
}

void DataSetIndex::Erase(const RecordStore& s, std::uint32_t slot) {
  const RecordTree::Cursor c = Find(s, slot);
  // The check on Id leaves the tree untouched when the search lands elsewhere, which happens if
  // the record's cells differ from those it was inserted with.
  if (c.Valid() && c.Id() == slot) tree_.Erase(c);
}

RecordTree::Cursor DataSetIndex::LowerBound(const RecordStore& s,
                                            const std::vector<KeyValue>& key) const {
  // Descending indexes compare negated, so this is the first entry not before the key in the
  // index's own direction.
  return tree_.LowerBound([&](std::uint32_t e) { return CompareToKey(s, e, key) < 0; });
}

}  // namespace zid
