// ClientDataSet: index definitions, key search and locate.

#include "platform/client_data_set.h"

#include <algorithm>

namespace zid {

// Returns the record slots in the natural order's tree walk. This is the record list BuildIndex
// gives an index to fill it.
std::vector<std::uint32_t> ClientDataSet::InsertionOrder() const {
  std::vector<std::uint32_t> ids;
  ids.reserve(RecordCount());
  natural_.Tree().ForEach([&](std::uint32_t slot) { ids.push_back(slot); });
  return ids;
}

void ClientDataSet::BuildIndex(DataSetIndex& index) {
  // Resolves the field names against the current definitions. The index is filled only when they
  // all resolved and the data set is open; otherwise it is left unbuilt here.
  index.Resolve(defs_);
  if (index.Resolved() && active_) index.Build(store_, InsertionOrder());
}

// Case-insensitive linear search. The pointer stays owned by indexes_ and is valid only until that
// entry is erased.
DataSetIndex* ClientDataSet::FindIndex(std::string_view name) const {
  for (const auto& index : indexes_)
    if (EqualsIgnoreCase(index->Name(), name)) return index.get();
  return nullptr;
}

void ClientDataSet::AddIndex(std::string name, std::string_view fields, IndexOptions options) {
  if (name.empty()) Fail("索引名不能为空");
  if (FindIndex(name)) Fail("索引 '" + name + "' 已存在");
  auto names = SplitFieldList(fields);
  if (names.empty()) Fail("索引 '" + name + "' 没有字段");
  auto index = std::make_unique<DataSetIndex>(std::move(name), std::move(names), options);
  // A data set that takes its fields from the packets may get the key fields later.
  if (!defs_.empty()) {
    // Resolve returns the first field name it could not match; an empty result means every name
    // matched.
    const std::string missing = index->Resolve(defs_);
    if (!missing.empty()) Fail("索引字段 '" + missing + "' 不存在");
  }
  CheckBrowseMode();
  BuildIndex(*index);
  // The index joins the list only after the name, fields and browse-mode checks and the build.
  indexes_.push_back(std::move(index));
}

void ClientDataSet::DeleteIndex(std::string_view name) {
  DataSetIndex* index = FindIndex(name);
  if (!index) Fail("索引 '" + std::string(name) + "' 不存在");
  // The natural order takes over first, so activeIndex_ never names the index that erase_if is
  // about to destroy.
  if (activeIndex_ == index) Activate(&natural_);
  std::erase_if(indexes_, [index](const auto& p) { return p.get() == index; });
}

// Makes `index` the current order; the cursor stays on its record.
void ClientDataSet::Activate(DataSetIndex* index) {
  if (active_) CheckBrowseMode();
  activeIndex_ = index;
  // A field-list index lives only while it is the one being activated; choosing any other order
  // destroys it.
  if (index != fieldIndex_.get()) fieldIndex_.reset();
  curTree_ = nullptr;
  // Listeners are told the data changed because the visible record order changed.
  if (active_) Notify(DataSetEventKind::DataChanged);
}

void ClientDataSet::SetIndexName(std::string_view name) {
  if (name.empty()) return Activate(&natural_);
  DataSetIndex* index = FindIndex(name);
  if (!index) Fail("索引 '" + std::string(name) + "' 不存在");
  if (!index->Resolved() && !defs_.empty()) {
    // An unnamed throwaway index is resolved only to learn which field is missing for the message;
    // the stored index stays unresolved. With no field definitions, an unresolved index is
    // activated anyway.
    const std::string missing = DataSetIndex("", index->FieldNames(), {}).Resolve(defs_);
    Fail("索引字段 '" + missing + "' 不存在");
  }
  Activate(index);
}

const std::string& ClientDataSet::IndexName() const {
  return activeIndex_->Name();
}

void ClientDataSet::SetIndexFieldNames(std::string_view fields) {
  auto names = SplitFieldList(fields);
  if (names.empty()) return Activate(&natural_);
  // Each call builds a fresh unnamed index. It is stored in fieldIndex_ before Activate, so
  // Activate's check keeps it instead of resetting it.
  auto index = std::make_unique<DataSetIndex>("", std::move(names), IndexOptions{});
  if (!defs_.empty()) {
    const std::string missing = index->Resolve(defs_);
    if (!missing.empty()) Fail("索引字段 '" + missing + "' 不存在");
  }
  if (active_) CheckBrowseMode();
  BuildIndex(*index);
  fieldIndex_ = std::move(index);
  Activate(fieldIndex_.get());
}

std::string ClientDataSet::IndexFieldNames() const {
  // Returns text only while the field-list index is the active order. For example, fields A and B
  // give "A;B".
  if (activeIndex_ != fieldIndex_.get()) return {};
  std::string out;
  for (const auto& n : fieldIndex_->FieldNames()) out += (out.empty() ? "" : ";") + n;
  return out;
}

bool ClientDataSet::FindKey(std::initializer_list<Variant> values) {
  return FindKey(std::vector<Variant>(values));
}

bool ClientDataSet::FindKey(const std::vector<Variant>& values) {
  CheckActive();
  CheckBrowseMode();
  const DataSetIndex& index = *activeIndex_;
  // The natural order has no key parts, so searching by key needs an index.
  if (index.Parts().empty()) Fail("没有活动索引，不能按键查找");
  // One value up to one per key part. A shorter list matches on the leading fields only, so
  // FindKey({"x"}) on an index over (City, Name) lands on the first record whose City is "x".
  if (values.empty() || values.size() > index.Parts().size()) Fail("查找值的个数与索引字段不符");
  std::vector<KeyValue> key;
  for (std::size_t i = 0; i < values.size(); ++i)
    key.push_back(MakeKeyValue(values[i], index.Parts()[i].type));
  const RecordTree::Cursor pos = index.LowerBound(store_, key);
  // LowerBound gives the first record not less than the key, and the comparison confirms that it
  // is equal. On a miss the cursor stays put and no event is sent.
  if (!pos.Valid() || index.CompareToKey(store_, pos.Id(), key) != 0) return false;
  MoveTo(pos, false, false);
  Notify(DataSetEventKind::RecordMoved);
  return true;
}

bool ClientDataSet::Locate(std::string_view fields, std::initializer_list<Variant> values,
                           LocateOptions options) {
  return Locate(fields, std::vector<Variant>(values), options);
}

bool ClientDataSet::Locate(std::string_view fields, const Variant& value, LocateOptions options) {
  // An array value gives one value per located field; any other value is the single value of a
  // one-field locate.
  if (value.IsArray()) return Locate(fields, value.Array().items, options);
  return Locate(fields, std::vector<Variant>{value}, options);
}

bool ClientDataSet::Locate(std::string_view fields, const std::vector<Variant>& values,
                           LocateOptions options) {
  CheckActive();
  CheckBrowseMode();
  const auto names = SplitFieldList(fields);
  if (names.empty() || names.size() != values.size()) Fail("定位字段与值的个数不符");
  std::vector<KeyPart> parts;
  std::vector<KeyValue> key;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Field& f = FieldByName(names[i]);
    parts.push_back({f.Index(), f.DataType()});
    key.push_back(MakeKeyValue(values[i], f.DataType()));
  }
  bool found = false;
  // True means the index answered and found holds the result; false means it could not answer, so
  // the scan below runs.
  if (LocateOnIndex(parts, key, options, found)) return found;
  // No usable index: scan the current order.
  for (RecordTree::Cursor pos = activeIndex_->Tree().First(); pos.Valid(); RecordTree::Next(pos)) {
    bool match = true;
    // Every located field must match; the loop stops at the first cell that does not.
    for (std::size_t i = 0; i < parts.size() && match; ++i)
      match = CellMatches(store_, pos.Id(), parts[i], key[i], options.caseInsensitive,
                          options.partialKey);
    if (match) {
      MoveTo(pos, false, false);
      Notify(DataSetEventKind::RecordMoved);
      return true;
    }
  }
  return false;
}

// Uses the active index when the located fields are its leading fields (in any order) and
// its letter-case rule finds every match: equal keys are then contiguous and the first
// match in index order is the first match of the current order. Returns false when the
// index cannot answer.
bool ClientDataSet::LocateOnIndex(const std::vector<KeyPart>& parts,
                                  const std::vector<KeyValue>& key, LocateOptions options,
                                  bool& found) {
  const DataSetIndex& index = *activeIndex_;
  const auto& ip = index.Parts();
  // A partial key or more located fields than index parts cannot use a run of equal keys.
  if (options.partialKey || parts.size() > ip.size()) return false;
  // When the locate ignores letter case and the index does not, text keys that differ only in case
  // may lie apart in the index, so the scan is used.
  if (options.caseInsensitive && !index.Options().caseInsensitive) {
    const bool anyText = std::any_of(parts.begin(), parts.end(),
                                     [](const KeyPart& p) { return IsTextType(p.type); });
    if (anyText) return false;
  }
  std::vector<KeyValue> ordered(parts.size());
  std::vector<bool> taken(parts.size(), false);
  // Reorders the values into index order by matching each leading index part to an unused located
  // field on the same column. For an index on (A,B,C), locating "B;A" gives [A value, B value];
  // locating "A;C" fails at B and falls back to the scan.
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::size_t j = 0;
    while (j < parts.size() && (taken[j] || parts[j].column != ip[i].column)) ++j;
    if (j == parts.size()) return false;
    taken[j] = true;
    ordered[i] = key[j];
  }
  // The index may fold letter case where the locate does not: check within the run.
  for (RecordTree::Cursor pos = index.LowerBound(store_, ordered);
       pos.Valid() && index.CompareToKey(store_, pos.Id(), ordered) == 0; RecordTree::Next(pos)) {
    bool match = true;
    for (std::size_t i = 0; i < parts.size() && match; ++i)
      match = CellMatches(store_, pos.Id(), parts[i], key[i], options.caseInsensitive, false);
    if (match) {
      MoveTo(pos, false, false);
      Notify(DataSetEventKind::RecordMoved);
      found = true;
      return true;
    }
  }
  // The index has answered: no match exists, and the caller does not scan.
  found = false;
  return true;
}

}  // namespace zid
