#include "platform/client_data_set.h"

#include "platform/errors.h"

namespace zid {
namespace {

// Insertion-order labels are spaced so that Insert finds room between two neighbours
// without renumbering (about 32 inserts at one spot before a renumbering pass).
constexpr std::uint64_t kLabelGap = std::uint64_t{1} << 32;

// Copies one packet column into a store column of the same kind without going through
// Variant; other kinds convert cell by cell with the field rules.
void LoadColumn(RecordStore& s, int col, const FieldDef& def, const DataPacket& p, int from,
                std::uint32_t rows) {
  const FieldType have = p.Fields()[static_cast<std::size_t>(from)].type;
  std::vector<std::uint8_t>& nulls = s.NullColumn(col);
  if (IsTextType(have) && IsTextType(def.type)) {
    std::vector<std::string>& texts = s.TextColumn(col);
    for (std::uint32_t r = 0; r < rows; ++r) {
      if (p.IsNull(r, from)) continue;
      texts[r].assign(p.Text(r, from));
      nulls[r] = 0;
    }
  } else if (IsIntegerType(have) && def.type == FieldType::LargeInt) {
    std::vector<std::int64_t>& ints = s.IntColumn(col);
    for (std::uint32_t r = 0; r < rows; ++r) {
      if (p.IsNull(r, from)) continue;
      ints[r] = p.Int(r, from);
      nulls[r] = 0;
    }
  } else if (have == FieldType::Float && def.type == FieldType::Float) {
    std::vector<double>& floats = s.FloatColumn(col);
    for (std::uint32_t r = 0; r < rows; ++r) {
      if (p.IsNull(r, from)) continue;
      floats[r] = p.Float(r, from);
      nulls[r] = 0;
    }
  } else {
    // Integer fields check their range here too.
    for (std::uint32_t r = 0; r < rows; ++r) {
      if (p.IsNull(r, from)) continue;
      switch (have) {
        case FieldType::Text:
        case FieldType::Memo: StoreText(s, r, col, def, p.Text(r, from), false); break;
        case FieldType::Integer:
        case FieldType::LargeInt: StoreInteger(s, r, col, def, p.Int(r, from)); break;
        case FieldType::Float: StoreFloat(s, r, col, def, p.Float(r, from)); break;
      }
    }
  }
}

}  // namespace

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
  throw DataSetError(name_.empty() ? message : name_ + ": " + message);
}

void ClientDataSet::CheckActive() const {
  if (!active_) Fail("数据集未打开");
}

// --- fields

Field& ClientDataSet::AddField(std::string name, FieldType type, int size) {
  if (active_) Fail("数据集打开时不能添加字段 '" + name + "'");
  if (name.empty()) Fail("字段名不能为空");
  if (FindFieldDef(persistentDefs_, name) >= 0) Fail("字段 '" + name + "' 重复");
  persistentDefs_.push_back({std::move(name), type, size});
  RebuildFields(persistentDefs_);
  return *fields_.back();
}

// Keeps the Field objects of fields whose definition is unchanged at the same position,
// so handles taken before a load of the same shape stay valid.
void ClientDataSet::RebuildFields(const std::vector<FieldDef>& defs) {
  std::size_t keep = 0;
  while (keep < defs.size() && keep < defs_.size() && defs[keep] == defs_[keep]) ++keep;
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
  if (activeIndex_ != &natural_) {
    DataSetIndex probe("", activeIndex_->FieldNames(), {});
    const std::string missing = probe.Resolve(persistentDefs_);
    if (!missing.empty()) Fail("索引字段 '" + missing + "' 不存在");
  }
  CancelPending();
  RebuildFields(persistentDefs_);
  ResetRecords(RecordStore(defs_));
}

void ClientDataSet::SetData(const Variant& data) {
  if (data.IsEmptyOrNull()) return SetData(PacketPtr());
  if (!data.IsPacket()) Fail("不能把" + std::string(VarTypeName(data.Type())) + "装入数据集");
  SetData(data.Packet());
}

void ClientDataSet::SetData(PacketPtr packet) {
  if (!packet) packet = DataPacket::Empty(active_ ? defs_ : persistentDefs_);
  const DataPacket& p = *packet;

  // The new structure: the persistent fields bound to packet fields, then the rest.
  std::vector<FieldDef> defs = persistentDefs_;
  std::vector<int> source(defs.size(), -1);
  std::vector<bool> used(static_cast<std::size_t>(p.FieldCount()), false);
  for (std::size_t i = 0; i < defs.size(); ++i) {
    source[i] = p.FindField(defs[i].name);
    if (source[i] >= 0) used[static_cast<std::size_t>(source[i])] = true;
  }
  for (int j = 0; j < p.FieldCount(); ++j) {
    if (used[static_cast<std::size_t>(j)]) continue;
    defs.push_back(p.Fields()[static_cast<std::size_t>(j)]);
    source.push_back(j);
  }
  if (activeIndex_ != &natural_) {
    DataSetIndex probe("", activeIndex_->FieldNames(), {});
    const std::string missing = probe.Resolve(defs);
    if (!missing.empty()) Fail("数据包中没有索引字段 '" + missing + "'");
  }
  if (p.RowCount() >= RecordStore::kNoSlot) Fail("数据包记录过多");

  // Fill a new store first, so that a conversion error leaves the data set as it was.
  const auto rows = static_cast<std::uint32_t>(p.RowCount());
  RecordStore store(defs);
  store.AppendSlots(rows);
  for (std::size_t i = 0; i < defs.size(); ++i) {
    if (source[i] < 0) continue;
    try {
      LoadColumn(store, static_cast<int>(i), defs[i], p, source[i], rows);
    } catch (const ConvertError& e) {
      throw ConvertError((name_.empty() ? "" : name_ + ": ") + "字段 '" + defs[i].name +
                         "': " + e.what());
    }
  }
  for (std::uint32_t r = 0; r < rows; ++r) {
    store.SetLabel(r, (std::uint64_t{r} + 1) * kLabelGap);
    store.MarkLive(r, true);
  }
  CancelPending();
  RebuildFields(defs);
  ResetRecords(std::move(store));
}

// Takes over a filled store (every slot live, labels in slot order) and rebuilds the orders.
void ClientDataSet::ResetRecords(RecordStore store) {
  store_ = std::move(store);
  ++load_;
  const std::uint32_t n = store_.SlotCount();
  nextLabel_ = (std::uint64_t{n} + 1) * kLabelGap;
  std::vector<std::uint32_t> ids(n);
  for (std::uint32_t i = 0; i < n; ++i) ids[i] = i;
  natural_.Resolve(defs_);
  natural_.Tree().Assign(ids);
  for (auto& index : indexes_) {
    index->Resolve(defs_);
    if (index->Resolved()) index->Build(store_, ids);
  }
  if (fieldIndex_) {
    fieldIndex_->Resolve(defs_);
    fieldIndex_->Build(store_, ids);
  }
  active_ = true;
  buf_ = RecordStore::kNoSlot;
  SetState(DataSetState::Browse);
  MoveTo(activeIndex_->Tree().First(), true, n == 0);
  Notify(DataSetEventKind::DataChanged);
}

void ClientDataSet::EmptyDataSet() {
  CheckActive();
  CancelPending();
  ResetRecords(RecordStore(defs_));
}

void ClientDataSet::Close() {
  if (!active_) return;
  CancelPending();
  store_ = RecordStore();
  ++load_;
  natural_.Tree().Clear();
  for (auto& index : indexes_) index->Tree().Clear();
  if (fieldIndex_) fieldIndex_->Tree().Clear();
  RebuildFields(persistentDefs_);
  active_ = false;
  cur_ = RecordStore::kNoSlot;
  bof_ = eof_ = true;
  SetState(DataSetState::Inactive);
  Notify(DataSetEventKind::DataChanged);
}

PacketPtr ClientDataSet::Data() const {
  CheckActive();
  PacketBuilder b(defs_);
  b.Reserve(RecordCount());
  activeIndex_->Tree().ForEach([&](std::uint32_t slot) {
    b.AddRow();
    for (int c = 0; c < FieldCount(); ++c) {
      if (store_.IsNull(slot, c)) continue;
      switch (defs_[static_cast<std::size_t>(c)].type) {
        case FieldType::Text:
        case FieldType::Memo: b.SetText(c, store_.Text(slot, c)); break;
        case FieldType::Integer:
        case FieldType::LargeInt: b.SetInt(c, store_.Int(slot, c)); break;
        case FieldType::Float: b.SetFloat(c, store_.Float(slot, c)); break;
      }
    }
  });
  return b.Build();
}

// --- change notification

int ClientDataSet::AddListener(std::function<void(const DataSetEvent&)> listener) {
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
  if (disableCount_ == 0) return;
  if (--disableCount_ == 0) Notify(DataSetEventKind::DataChanged);
}

void ClientDataSet::Notify(DataSetEventKind kind, int field) {
  if (disableCount_ > 0 || listeners_.empty()) return;
  const DataSetEvent e{kind, field};
  // Listeners may add or remove listeners while being called.
  const auto snapshot = listeners_;
  for (const auto& l : snapshot) (*l.fn)(e);
}

}  // namespace zid
