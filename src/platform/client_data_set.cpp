/*
 * Backs the ClientDataSet's field definitions, its opening, emptying and closing, and its change
 * notification. AddField and the loaders hand a list of definitions to RebuildFields, which keeps
 * the Field objects, defs_ and the name map byName_ in step. CreateDataSet, EmptyDataSet and Close
 * each cancel a pending edit before the record store or the trees are replaced. Every state change
 * ends in Notify, which DisableControls can silence and which calls the listeners registered by
 * AddListener.
 */
#include "platform/client_data_set.h"

#include <algorithm>

#include "platform/errors.h"

namespace zid {
namespace {}  // namespace

// Lowercases only ASCII A to Z before mixing each byte, so names that differ only in ASCII letter
// case hash alike, as the case-ignoring NameEqual needs for byName_ lookups.
std::size_t ClientDataSet::NameHash::operator()(std::string_view s) const {
  std::size_t h = 1469598103934665603ull;
  for (char c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return h;
}

ClientDataSet::ClientDataSet(std::string name) : name_(std::move(name)) {}

ClientDataSet::~ClientDataSet() = default;

void ClientDataSet::Fail(const std::string& message) const {
  // A name, when set, prefixes the message; this always throws.
  throw DataSetError(name_.empty() ? message : name_ + ": " + message);
}

void ClientDataSet::CheckActive() const {
  if (!active_) Fail("数据集未打开");
}

// --- fields

Field& ClientDataSet::AddField(std::string name, FieldType type, int size) {
  // Fields can only be added while closed, so no record store has to change shape.
  if (active_) Fail("数据集打开时不能添加字段 '" + name + "'");
  if (name.empty()) Fail("字段名不能为空");
  if (FindFieldDef(persistentDefs_, name) >= 0) Fail("字段 '" + name + "' 重复");
  persistentDefs_.push_back({std::move(name), type, size});
  // Only the unchanged prefix keeps its Field objects, so the new field's object is the last one.
  RebuildFields(persistentDefs_);
  return *fields_.back();
}

// Keeps the Field objects of fields whose definition is unchanged at the same position,
// so handles taken before a load of the same shape stay valid.
void ClientDataSet::RebuildFields(const std::vector<FieldDef>& defs) {
  std::size_t keep = 0;
  while (keep < defs.size() && keep < defs_.size() && defs[keep] == defs_[keep]) ++keep;
  // With an identical structure nothing is rebuilt and byName_ stays as it is.
  if (keep == defs.size() && keep == defs_.size()) return;
  fields_.resize(keep);
  for (std::size_t i = keep; i < defs.size(); ++i)
    fields_.push_back(std::make_unique<Field>(*this, static_cast<int>(i), defs[i]));
  defs_ = defs;
  byName_.clear();
  for (std::size_t i = 0; i < defs_.size(); ++i)
    byName_.emplace(defs_[i].name, static_cast<int>(i));  // the first of equal names wins
}

Field& ClientDataSet::Fields(int index) {
  if (index < 0 || index >= FieldCount()) Fail("字段序号 " + std::to_string(index) + " 越界");
  return *fields_[static_cast<std::size_t>(index)];
}

Field* ClientDataSet::FindField(std::string_view name) {
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : fields_[static_cast<std::size_t>(it->second)].get();
}

Field& ClientDataSet::FieldByName(std::string_view name) {
  Field* f = FindField(name);
  if (!f) Fail("字段 '" + std::string(name) + "' 不存在");
  return *f;
}

// --- opening, loading, producing packets

void ClientDataSet::CreateDataSet() {
  if (persistentDefs_.empty()) Fail("没有定义字段，不能创建数据集");
  // A throwaway index resolves the active index's field names against the persistent fields, so a
  // missing field fails before any state changes.
  if (activeIndex_ != &natural_) {
    DataSetIndex probe("", activeIndex_->FieldNames(), {});
    const std::string missing = probe.Resolve(persistentDefs_);
    if (!missing.empty()) Fail("索引字段 '" + missing + "' 不存在");
  }
  // Cancel releases the edit buffer from store_, so it has to run before store_ is replaced.
  CancelPending();
  RebuildFields(persistentDefs_);
  ResetRecords(RecordStore(defs_), {}, nullptr);
}

void ClientDataSet::EmptyDataSet() {
  CheckActive();
  CancelPending();
  ResetRecords(RecordStore(defs_), {}, nullptr);
}

void ClientDataSet::Close() {
  if (!active_) return;
  CancelPending();
  store_ = RecordStore();
  // The new load_ value makes BookmarkValid reject every bookmark taken before the close.
  ++load_;
  natural_.Tree().Clear();
  for (auto& index : indexes_) index->Tree().Clear();
  if (fieldIndex_) fieldIndex_->Tree().Clear();
  // Fields added from a packet are dropped, leaving only the persistent ones.
  RebuildFields(persistentDefs_);
  active_ = false;
  cur_ = RecordStore::kNoSlot;
  bof_ = eof_ = true;
  SetState(DataSetState::Inactive);
  Notify(DataSetEventKind::DataChanged);
}

// --- change notification

int ClientDataSet::AddListener(std::function<void(const DataSetEvent&)> listener) {
  // Ids start at 1 and only ever grow, so an id is never reused and removing a stale id does
  // nothing.
  const int id = nextListenerId_++;
  listeners_.push_back(
      {id, std::make_shared<std::function<void(const DataSetEvent&)>>(std::move(listener))});
  return id;
}

void ClientDataSet::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void ClientDataSet::DisableControls() {
  ++disableCount_;
}

void ClientDataSet::EnableControls() {
  // An unmatched Enable is ignored; only the outermost one sends the single DataChanged.
  if (disableCount_ == 0) return;
  if (--disableCount_ == 0) Notify(DataSetEventKind::DataChanged);
}

void ClientDataSet::Notify(DataSetEventKind kind, int field) {
  // Events raised while disabled are dropped, not queued.
  if (disableCount_ > 0 || listeners_.empty()) return;
  const DataSetEvent e{kind, field};
  // Listeners may add or remove listeners while being called.
  const auto snapshot = listeners_;
  for (const auto& l : snapshot) (*l.fn)(e);
}

}  // namespace zid
