// ClientDataSet: cursor movement, record positions and bookmarks.

#include "platform/client_data_set.h"

namespace zid {

std::uint32_t ClientDataSet::ReadSlot() const {
  CheckActive();
  // Outside Browse state, reads see the edit buffer rather than the stored record.
  return state_ == DataSetState::Browse ? cur_ : buf_;
}

// The current record's entry in the active tree, looked up again after the tree changed.
RecordTree::Cursor ClientDataSet::CurrentPos() const {
  const RecordTree& tree = activeIndex_->Tree();
  if (cur_ == RecordStore::kNoSlot) return {};
  // The cached position is trusted only for the same tree at the same version, so any change to
  // the tree or a switch of index forces a new Find.
  if (curTree_ != &tree || curVersion_ != tree.Version()) {
    curPos_ = activeIndex_->Find(store_, cur_);
    curTree_ = &tree;
    curVersion_ = tree.Version();
  }
  return curPos_;
}

void ClientDataSet::MoveTo(RecordTree::Cursor pos, bool bof, bool eof) {
  const RecordTree& tree = activeIndex_->Tree();
  cur_ = pos.Valid() ? pos.Id() : RecordStore::kNoSlot;
  curPos_ = pos;
  curTree_ = &tree;
  curVersion_ = tree.Version();
  // An invalid position, as on an empty tree, sets both Bof and Eof.
  bof_ = bof || !pos.Valid();
  eof_ = eof || !pos.Valid();
}

void ClientDataSet::First() {
  CheckActive();
  CheckBrowseMode();
  MoveTo(activeIndex_->Tree().First(), true, false);
  Notify(DataSetEventKind::RecordMoved);
}

void ClientDataSet::Last() {
  CheckActive();
  CheckBrowseMode();
  MoveTo(activeIndex_->Tree().Last(), false, true);
  Notify(DataSetEventKind::RecordMoved);
}

void ClientDataSet::Next() {
  CheckActive();
  CheckBrowseMode();
  // At the end, Next only sets Eof: the cursor stays on the last record and no event is sent.
  if (cur_ == RecordStore::kNoSlot || eof_) {
    eof_ = true;
    return;
  }
  RecordTree::Cursor pos = CurrentPos();
  RecordTree::Next(pos);
  if (!pos.Valid()) {
    eof_ = true;
    return;
  }
  MoveTo(pos, false, false);
  Notify(DataSetEventKind::RecordMoved);
}

void ClientDataSet::Prior() {
  CheckActive();
  CheckBrowseMode();
  if (cur_ == RecordStore::kNoSlot || bof_) {
    bof_ = true;
    return;
  }
  RecordTree::Cursor pos = CurrentPos();
  RecordTree::Prev(pos);
  if (!pos.Valid()) {
    bof_ = true;
    return;
  }
  MoveTo(pos, false, false);
  Notify(DataSetEventKind::RecordMoved);
}

std::size_t ClientDataSet::RecNo() const {
  // While inserting, cur_ still holds the record saved by BeginInsert, so the Insert state has to
  // be checked on its own.
  if (!active_ || state_ == DataSetState::Insert || cur_ == RecordStore::kNoSlot) return 0;
  // Rank is 0-based: the third record has rank 2 and RecNo 3.
  return activeIndex_->Tree().RankOf(CurrentPos()) + 1;
}

void ClientDataSet::SetRecNo(std::size_t recNo) {
  CheckActive();
  CheckBrowseMode();
  const RecordTree::Cursor pos = activeIndex_->Tree().AtRank(recNo - 1);
  // A recNo of 0 wraps in recNo - 1, but the explicit check rejects it whatever AtRank returned.
  if (recNo == 0 || !pos.Valid()) Fail("记录号 " + std::to_string(recNo) + " 越界");
  MoveTo(pos, false, false);
  Notify(DataSetEventKind::RecordMoved);
}

Bookmark ClientDataSet::GetBookmark() const {
  if (!active_ || cur_ == RecordStore::kNoSlot) return {};
  return {cur_, store_.Generation(cur_), load_};
}

bool ClientDataSet::BookmarkValid(const Bookmark& b) const {
  // A slot that was freed and reused only passes if its generation still equals the one the
  // bookmark recorded.
  return active_ && b.load == load_ && b.slot < store_.SlotCount() && store_.Live(b.slot) &&
         store_.Generation(b.slot) == b.generation;
}

void ClientDataSet::GotoBookmark(const Bookmark& b) {
  CheckActive();
  CheckBrowseMode();
  if (!BookmarkValid(b)) Fail("书签对应的记录已不存在");
  MoveTo(activeIndex_->Find(store_, b.slot), false, false);
  Notify(DataSetEventKind::RecordMoved);
}

}  // namespace zid
