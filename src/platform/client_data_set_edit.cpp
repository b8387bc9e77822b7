// ClientDataSet: editing through the record buffer, and keeping every order up to date.

#include "platform/client_data_set.h"

#include <limits>

namespace zid {
std::uint32_t ClientDataSet::WriteSlot(const Field& f) const {
  CheckActive();
  if (state_ == DataSetState::Browse)
    Fail("数据集不在编辑或插入状态，不能修改字段 '" + f.FieldName() + "'");
  return buf_;
}

void ClientDataSet::FieldWritten(const Field& f) {
  modified_ = true;
  Notify(DataSetEventKind::FieldChanged, f.Index());
}

void ClientDataSet::SetState(DataSetState s) {
  if (state_ == s) return;
  state_ = s;
  Notify(DataSetEventKind::StateChanged);
}

std::vector<DataSetIndex*> ClientDataSet::Orders() {
  std::vector<DataSetIndex*> out{&natural_};
  for (auto& index : indexes_)
    if (index->Resolved()) out.push_back(index.get());
  if (fieldIndex_ && fieldIndex_->Resolved()) out.push_back(fieldIndex_.get());
  return out;
}

// Leaves Edit or Insert state the way moving away from a record does: post the changes
// if there are any, drop an untouched buffer.
void ClientDataSet::CheckBrowseMode() {
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  if (modified_)
    Post();
  else
    Cancel();
}

void ClientDataSet::CancelPending() {
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) Cancel();
}

void ClientDataSet::BeginInsert(std::uint32_t before) {
  CheckActive();
  CheckBrowseMode();
  savedCur_ = cur_;
  insertBefore_ = before;
  buf_ = store_.Allocate();
  modified_ = false;
  bof_ = eof_ = false;
  SetState(DataSetState::Insert);
  Notify(DataSetEventKind::RecordMoved);
}

void ClientDataSet::Append() {
  BeginInsert(RecordStore::kNoSlot);
}

void ClientDataSet::Insert() {
  CheckActive();
  CheckBrowseMode();
  BeginInsert(cur_);
}

void ClientDataSet::Edit() {
  CheckActive();
  if (state_ != DataSetState::Browse) return;
  if (cur_ == RecordStore::kNoSlot) return Append();
  buf_ = store_.Allocate();
  store_.CopyCells(cur_, buf_);
  store_.SetLabel(buf_, store_.Label(cur_));
  modified_ = false;
  SetState(DataSetState::Edit);
}

std::uint64_t ClientDataSet::AppendLabel() {
  if (nextLabel_ > std::numeric_limits<std::uint64_t>::max() - kLabelGap) Relabel();
  const std::uint64_t label = nextLabel_;
  nextLabel_ += kLabelGap;
  return label;
}

// A label between `slot` and the record before it in insertion order.
std::uint64_t ClientDataSet::LabelBefore(std::uint32_t slot) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    RecordTree::Cursor prev = natural_.Find(store_, slot);
    RecordTree::Prev(prev);
    const std::uint64_t lo = prev.Valid() ? store_.Label(prev.Id()) : 0;
    const std::uint64_t hi = store_.Label(slot);
    if (hi - lo >= 2) return lo + (hi - lo) / 2;
    Relabel();
  }
  return AppendLabel();  // not reached: relabelling leaves a full gap
}

// Renumbers insertion order with even gaps. Relative order is kept, so no tree changes.
void ClientDataSet::Relabel() {
  std::uint64_t label = 0;
  natural_.Tree().ForEach([&](std::uint32_t slot) { store_.SetLabel(slot, label += kLabelGap); });
  nextLabel_ = label + kLabelGap;
}

void ClientDataSet::Post() {
  CheckActive();
  if (state_ == DataSetState::Insert) {
    const bool before = insertBefore_ != RecordStore::kNoSlot && store_.Live(insertBefore_);
    store_.SetLabel(buf_, before ? LabelBefore(insertBefore_) : AppendLabel());
    store_.MarkLive(buf_, true);
    for (DataSetIndex* order : Orders()) order->Insert(store_, buf_);
    cur_ = buf_;
  } else if (state_ == DataSetState::Edit) {
    // Only orders whose key changed move the record; it leaves them while its cells still
    // hold the old key.
    std::vector<DataSetIndex*> moved;
    for (DataSetIndex* order : Orders())
      if (order->CompareKeys(store_, cur_, buf_) != 0) moved.push_back(order);
    for (DataSetIndex* order : moved) order->Erase(store_, cur_);
    store_.SwapCells(cur_, buf_);
    for (DataSetIndex* order : moved) order->Insert(store_, cur_);
    store_.Release(buf_);
  } else {
    return;
  }
  buf_ = RecordStore::kNoSlot;
  modified_ = false;
  curTree_ = nullptr;  // find the record's new place
  bof_ = eof_ = false;
  SetState(DataSetState::Browse);
  Notify(DataSetEventKind::DataChanged);
}

void ClientDataSet::Cancel() {
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  const bool inserting = state_ == DataSetState::Insert;
  store_.Release(buf_);
  buf_ = RecordStore::kNoSlot;
  modified_ = false;
  if (inserting) {
    cur_ = savedCur_;
    curTree_ = nullptr;
    bof_ = eof_ = cur_ == RecordStore::kNoSlot;
  }
  SetState(DataSetState::Browse);
  if (inserting) Notify(DataSetEventKind::RecordMoved);
}

void ClientDataSet::Delete() {
  CheckActive();
  if (state_ == DataSetState::Insert) return Cancel();
  if (cur_ == RecordStore::kNoSlot) Fail("数据集为空，不能删除记录");
  // Leaving Edit state is announced only once the record is gone, so that no listener
  // can move the cursor in between.
  const bool wasEditing = state_ == DataSetState::Edit;
  if (wasEditing) {
    store_.Release(buf_);
    buf_ = RecordStore::kNoSlot;
    modified_ = false;
    state_ = DataSetState::Browse;
  }
  RecordTree::Cursor next = CurrentPos();
  RecordTree::Next(next);
  RecordTree::Cursor prev = CurrentPos();
  RecordTree::Prev(prev);
  const bool atEnd = !next.Valid();
  const std::uint32_t target =
      !atEnd ? next.Id() : (prev.Valid() ? prev.Id() : RecordStore::kNoSlot);
  for (DataSetIndex* order : Orders()) order->Erase(store_, cur_);
  store_.Release(cur_);
  cur_ = target;
  curTree_ = nullptr;
  bof_ = cur_ == RecordStore::kNoSlot;
  eof_ = atEnd;
  if (wasEditing) Notify(DataSetEventKind::StateChanged);
  Notify(DataSetEventKind::DataChanged);
}

void ClientDataSet::AppendRecord(const std::vector<Variant>& values) {
  if (values.size() > fields_.size()) Fail("值的个数多于字段数");
  Append();
  try {
    for (std::size_t i = 0; i < values.size(); ++i) fields_[i]->SetValue(values[i]);
  } catch (...) {
    Cancel();
    throw;
  }
  Post();
}

}  // namespace zid
