// ClientDataSet: loading packets and producing them.

#include <algorithm>

#include "platform/client_data_set.h"
#include "platform/errors.h"

namespace zid {
namespace {

// Copies one packet column into a store column, slot i from packet row i. Cells of the same
// kind are copied straight from the packet's storage, never through Variant; other kinds
// convert cell by cell with the field rules.
void CopyColumn(RecordStore& s, int col, const FieldDef& def, const DataPacket& p, int from,
                std::uint32_t rows) {
  const FieldType have = p.Fields()[static_cast<std::size_t>(from)].type;
  const DataPacket::ColumnView in = p.Cells(from);
  std::uint8_t* nulls = s.NullColumn(col).data();
  std::copy(in.nulls, in.nulls + rows, nulls);
  auto text = [&](std::uint32_t r) {
    return std::string_view(in.chars + in.offsets[r], in.offsets[r + 1] - in.offsets[r]);
  };
  if (IsTextType(have) && IsTextType(def.type)) {
    std::string* texts = s.TextColumn(col).data();
    for (std::uint32_t i = 0; i < rows; ++i)
      if (!nulls[i]) texts[i].assign(text(i));
  } else if (have == FieldType::Float && def.type == FieldType::Float) {
    std::copy(in.floats, in.floats + rows, s.FloatColumn(col).data());
  } else if (IsIntegerType(have) && IsIntegerType(def.type)) {
    std::int64_t* ints = s.IntColumn(col).data();
    std::copy(in.ints, in.ints + rows, ints);
    if (def.type == FieldType::Integer)
      for (std::uint32_t i = 0; i < rows; ++i)
        if (!nulls[i] && static_cast<std::int32_t>(ints[i]) != ints[i])
          StoreInteger(s, i, col, def, ints[i]);  // raises: out of range
  } else {
    for (std::uint32_t i = 0; i < rows; ++i) {
      if (nulls[i]) continue;
      switch (have) {
        case FieldType::Text:
        case FieldType::Memo: StoreText(s, i, col, def, text(i), false); break;
        case FieldType::Integer:
        case FieldType::LargeInt: StoreInteger(s, i, col, def, in.ints[i]); break;
        case FieldType::Float: StoreFloat(s, i, col, def, in.floats[i]); break;
      }
    }
  }
}

}  // namespace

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
  DataSetIndex key("", activeIndex_->FieldNames(), activeIndex_->Options());
  const std::string missing = key.Resolve(defs);
  if (!missing.empty()) Fail("数据包中没有索引字段 '" + missing + "'");
  if (p.RowCount() >= RecordStore::kNoSlot) Fail("数据包记录过多");

  // Fill a new store first, so that a conversion error leaves the data set as it was.
  const auto rows = static_cast<std::uint32_t>(p.RowCount());
  RecordStore store(defs);
  store.AppendSlots(rows);
  for (std::uint32_t r = 0; r < rows; ++r) {
    store.SetLabel(r, (std::uint64_t{r} + 1) * kLabelGap);
    store.MarkLive(r, true);
  }
  std::vector<bool> loaded(defs.size(), false);
  auto load = [&](std::size_t i) {
    if (loaded[i] || source[i] < 0) return;
    loaded[i] = true;
    try {
      CopyColumn(store, static_cast<int>(i), defs[i], p, source[i], rows);
    } catch (const ConvertError& e) {
      throw ConvertError((name_.empty() ? "" : name_ + ": ") + "字段 '" + defs[i].name +
                         "': " + e.what());
    }
  };
  // A packet that already comes in the active index's order (as the server sends bills) is
  // walked through neighbouring memory. Any other order keeps the packet's layout and only
  // sorts the slots: gathering every column into key order costs more than it saves later.
  std::vector<std::uint32_t> identity(rows);
  for (std::uint32_t i = 0; i < rows; ++i) identity[i] = i;
  std::vector<std::uint32_t> activeOrder;  // slots in the active index's order
  if (!key.Parts().empty() && rows > 1) {
    for (const KeyPart& part : key.Parts()) load(static_cast<std::size_t>(part.column));
    activeOrder = key.Sorted(store, identity);
  } else {
    activeOrder = identity;
  }
  for (std::size_t i = 0; i < defs.size(); ++i) load(i);

  CancelPending();
  RebuildFields(defs);
  ResetRecords(std::move(store), identity, &activeOrder);
}

// Takes over a filled store and rebuilds every order. `insertion` lists the slots in
// insertion order; `activeOrder`, when given, lists them in the active index's order.
void ClientDataSet::ResetRecords(RecordStore store, const std::vector<std::uint32_t>& insertion,
                                 const std::vector<std::uint32_t>* activeOrder) {
  store_ = std::move(store);
  ++load_;
  const std::uint32_t n = store_.SlotCount();
  nextLabel_ = (std::uint64_t{n} + 1) * kLabelGap;
  natural_.Resolve(defs_);
  natural_.Tree().Assign(insertion);
  for (auto& index : indexes_) index->Resolve(defs_);
  if (fieldIndex_) fieldIndex_->Resolve(defs_);
  for (DataSetIndex* index : Orders()) {
    if (index == &natural_) continue;
    if (index == activeIndex_ && activeOrder) {
      index->Tree().Assign(*activeOrder);
    } else {
      index->Build(store_, insertion);
    }
  }
  active_ = true;
  buf_ = RecordStore::kNoSlot;
  SetState(DataSetState::Browse);
  MoveTo(activeIndex_->Tree().First(), true, n == 0);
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

}  // namespace zid
