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
  const bool na = std::isnan(a), nb = std::isnan(b);
  if (na || nb) return na == nb ? 0 : (na ? 1 : -1);
  return CompareNumbers(a, b);
}

bool StartsWith(std::string_view cell, std::string_view prefix, bool caseInsensitive) {
  if (prefix.size() > cell.size()) return false;
  return CompareTexts(cell.substr(0, prefix.size()), prefix, caseInsensitive) == 0;
}

}  // namespace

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
  if (partial && !v.null && IsTextType(p.type))
    return !s.IsNull(slot, p.column) && StartsWith(s.Text(slot, p.column), v.text, caseInsensitive);
  return CompareCellToValue(s, slot, p, v, caseInsensitive) == 0;
}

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
    if (c != 0) return options_.descending ? -c : c;
  }
  return 0;
}

int DataSetIndex::CompareToKey(const RecordStore& s, std::uint32_t slot,
                               const std::vector<KeyValue>& key) const {
  const std::size_t n = std::min(key.size(), parts_.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int c = CompareCellToValue(s, slot, parts_[i], key[i], options_.caseInsensitive);
    if (c != 0) return options_.descending ? -c : c;
  }
  return 0;
}

// An order-preserving 64-bit digest of the first key field: equal digests say nothing, but
// a smaller digest means an earlier record. Sorting on it first keeps most comparisons in
// cache instead of chasing every record's cells.
std::uint64_t DataSetIndex::SortPrefix(const RecordStore& s, std::uint32_t slot) const {
  if (parts_.empty()) return 0;
  const KeyPart& p = parts_.front();
  std::uint64_t key = 0;
  if (!s.IsNull(slot, p.column)) {
    constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
    switch (p.type) {
      case FieldType::Text:
      case FieldType::Memo: {
        // A marker byte above null, then the first seven bytes of the text.
        const std::string& t = s.Text(slot, p.column);
        key = std::uint64_t{1} << 56;
        for (std::size_t i = 0; i < 7 && i < t.size(); ++i) {
          unsigned char c = static_cast<unsigned char>(t[i]);
          if (options_.caseInsensitive) c = Fold(c);
          key |= std::uint64_t{c} << (8 * (6 - i));
        }
        break;
      }
      case FieldType::Integer:
      case FieldType::LargeInt:
        key = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(s.Int(slot, p.column)) ^ kSign);
        break;
      case FieldType::Float: {
        const double d = s.Float(slot, p.column);
        std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
        bits = std::isnan(d) ? ~std::uint64_t{0} : ((bits & kSign) ? ~bits : bits | kSign);
        key = std::max<std::uint64_t>(1, bits);
        break;
      }
    }
  }
  return options_.descending ? ~key : key;
}

void DataSetIndex::Build(const RecordStore& s, const std::vector<std::uint32_t>& ids) {
  bool sorted = true;
  for (std::size_t i = 1; i < ids.size() && sorted; ++i) sorted = Before(s, ids[i - 1], ids[i]);
  if (sorted) {
    tree_.Assign(ids);
    return;
  }
  struct Entry {
    std::uint64_t prefix;
    std::uint32_t slot;
  };
  std::vector<Entry> entries(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) entries[i] = {SortPrefix(s, ids[i]), ids[i]};
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return Before(s, a.slot, b.slot);
  });
  std::vector<std::uint32_t> order(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) order[i] = entries[i].slot;
  tree_.Assign(order);
}

void DataSetIndex::Insert(const RecordStore& s, std::uint32_t slot) {
  tree_.Insert(slot, [&](std::uint32_t e) { return Before(s, e, slot); });
}

RecordTree::Cursor DataSetIndex::Find(const RecordStore& s, std::uint32_t slot) const {
  return tree_.LowerBound([&](std::uint32_t e) { return Before(s, e, slot); });
}

void DataSetIndex::Erase(const RecordStore& s, std::uint32_t slot) {
  const RecordTree::Cursor c = Find(s, slot);
  if (c.Valid() && c.Id() == slot) tree_.Erase(c);
}

RecordTree::Cursor DataSetIndex::LowerBound(const RecordStore& s,
                                            const std::vector<KeyValue>& key) const {
  return tree_.LowerBound([&](std::uint32_t e) { return CompareToKey(s, e, key) < 0; });
}

}  // namespace zid
