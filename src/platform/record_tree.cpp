/*
 * Holds a sequence of uint32 record ids in a B+ tree ordered by position, not by id. Leaves store
 * the ids and are chained both ways between head_ and tail_. Inner nodes store each child's id
 * count and first id, so AtRank and RankOf take time proportional to the height. A cursor is a
 * leaf plus an offset, and a null leaf means the end. Inserts and erases split, merge and remove
 * nodes, then repair the counts and first ids up the parent chain.
 */
#include "platform/record_tree.h"

#include <algorithm>
#include <utility>

namespace zid {

// Both trees count as changed afterwards, so both versions are bumped.
void RecordTree::Swap(RecordTree& o) noexcept {
  std::swap(root_, o.root_);
  std::swap(head_, o.head_);
  std::swap(tail_, o.tail_);
  std::swap(size_, o.size_);
  std::swap(version_, o.version_);
  ++version_;
  ++o.version_;
}

void RecordTree::Free(Node* node) {
  if (node->leaf) {
    delete static_cast<Leaf*>(node);
    return;
  }
  auto* in = static_cast<Inner*>(node);
  for (int i = 0; i < in->n; ++i) Free(in->child[i]);
  delete in;
}

void RecordTree::Clear() {
  if (root_) Free(root_);
  root_ = nullptr;
  head_ = tail_ = nullptr;
  size_ = 0;
  ++version_;
}

// Builds the tree bottom-up. Leaves are filled to kLeafCap in order, with the last leaf taking the
// remainder. Each level is then grouped under inner nodes of up to kInnerCap children until only
// one node is left. Example: kLeafCap + 1 ids give two leaves under one root with counts kLeafCap
// and 1.
void RecordTree::Assign(const std::vector<std::uint32_t>& ids) {
  Clear();
  if (ids.empty()) return;
  std::vector<Node*> level;
  level.reserve(ids.size() / kLeafCap + 1);
  for (std::size_t at = 0; at < ids.size(); at += kLeafCap) {
    auto* leaf = new Leaf;
    leaf->n = static_cast<int>(std::min<std::size_t>(kLeafCap, ids.size() - at));
    std::copy_n(ids.begin() + static_cast<std::ptrdiff_t>(at), leaf->n, leaf->ids);
    leaf->prev = tail_;
    if (tail_)
      tail_->next = leaf;
    else
      head_ = leaf;
    tail_ = leaf;
    level.push_back(leaf);
  }
  while (level.size() > 1) {
    std::vector<Node*> up;
    up.reserve(level.size() / kInnerCap + 1);
    for (std::size_t at = 0; at < level.size(); at += kInnerCap) {
      auto* in = new Inner;
      in->leaf = false;
      in->n = static_cast<int>(std::min<std::size_t>(kInnerCap, level.size() - at));
      for (int i = 0; i < in->n; ++i) {
        Node* c = level[at + static_cast<std::size_t>(i)];
        in->child[i] = c;
        in->count[i] = Total(c);
        in->first[i] = FirstId(c);
        c->parent = in;
      }
      up.push_back(in);
    }
    level.swap(up);
  }
  root_ = level.front();
  size_ = ids.size();
}

RecordTree::Cursor RecordTree::First() const {
  Cursor c;
  c.leaf_ = head_;
  return c;
}

RecordTree::Cursor RecordTree::Last() const {
  Cursor c;
  c.leaf_ = tail_;
  c.off_ = tail_ ? tail_->n - 1 : 0;
  return c;
}

// Descends by skipping whole children. With child counts 10 and 7, rank 12 skips the first child
// (12 - 10 = 2) and lands at offset 2 of the second. A rank at or past size_ gives the end cursor.
RecordTree::Cursor RecordTree::AtRank(std::size_t rank) const {
  Cursor c;
  if (rank >= size_) return c;
  const Node* node = root_;
  while (!node->leaf) {
    const auto* in = static_cast<const Inner*>(node);
    int i = 0;
    while (rank >= in->count[i]) rank -= in->count[i++];
    node = in->child[i];
  }
  c.leaf_ = static_cast<const Leaf*>(node);
  c.off_ = static_cast<int>(rank);
  return c;
}

// The inverse of AtRank: starts from the offset in the leaf and, at each level up, adds the counts
// of the siblings to the left. The end cursor maps to size_.
std::size_t RecordTree::RankOf(Cursor c) const {
  if (!c.leaf_) return size_;
  std::size_t rank = static_cast<std::size_t>(c.off_);
  const Node* node = c.leaf_;
  while (const Inner* p = node->parent) {
    const int i = IndexIn(p, node);
    for (int j = 0; j < i; ++j) rank += p->count[j];
    node = p;
  }
  return rank;
}

void RecordTree::Next(Cursor& c) {
  if (!c.leaf_) return;
  if (++c.off_ >= c.leaf_->n) {
    c.leaf_ = c.leaf_->next;
    c.off_ = 0;
  }
}

void RecordTree::Prev(Cursor& c) {
  if (!c.leaf_) return;
  if (c.off_ > 0) {
    --c.off_;
    return;
  }
  c.leaf_ = c.leaf_->prev;
  c.off_ = c.leaf_ ? c.leaf_->n - 1 : 0;
}

int RecordTree::IndexIn(const Inner* p, const Node* child) {
  int i = 0;
  while (p->child[i] != child) ++i;
  return i;
}

std::size_t RecordTree::Total(const Node* node) {
  if (node->leaf) return static_cast<std::size_t>(node->n);
  const auto* in = static_cast<const Inner*>(node);
  std::size_t t = 0;
  for (int i = 0; i < in->n; ++i) t += in->count[i];
  return t;
}

std::uint32_t RecordTree::FirstId(const Node* node) {
  return node->leaf ? static_cast<const Leaf*>(node)->ids[0]
                    : static_cast<const Inner*>(node)->first[0];
}

// Adds delta to this node's count in every ancestor. A negative delta converted to size_t still
// subtracts, because unsigned arithmetic wraps.
void RecordTree::AddCount(Node* node, std::ptrdiff_t delta) {
  while (Inner* p = node->parent) {
    p->count[IndexIn(p, node)] += static_cast<std::size_t>(delta);
    node = p;
  }
}

// Keeps climbing only while the node is child 0, because only a first child's first id is also its
// parent's first id.
void RecordTree::UpdateFirst(Node* node) {
  while (Inner* p = node->parent) {
    const int i = IndexIn(p, node);
    p->first[i] = FirstId(node);
    if (i != 0) break;
    node = p;
  }
}

void RecordTree::InsertAt(Leaf* leaf, int off, std::uint32_t id) {
  if (!leaf) {  // empty tree
    leaf = new Leaf;
    root_ = head_ = tail_ = leaf;
    off = 0;
  }
  // A full leaf is split first, and an offset beyond the kept half moves to the right leaf.
  // Example, if kLeafCap were 8: the left leaf keeps 4, so offset 6 becomes offset 2 on the right,
  // and offset 4 appends to the left leaf.
  if (leaf->n == kLeafCap) {
    Leaf* right = SplitLeaf(leaf);
    if (off > leaf->n) {
      off -= leaf->n;
      leaf = right;
    }
  }
  std::copy_backward(leaf->ids + off, leaf->ids + leaf->n, leaf->ids + leaf->n + 1);
  leaf->ids[off] = id;
  ++leaf->n;
  // Any split set the parent counts from the sizes before this insert, so the new id is added
  // afterwards along the whole path.
  AddCount(leaf, 1);
  if (off == 0) UpdateFirst(leaf);
  ++size_;
  ++version_;
}

RecordTree::Leaf* RecordTree::SplitLeaf(Leaf* leaf) {
  auto* right = new Leaf;
  const int keep = leaf->n / 2;
  right->n = leaf->n - keep;
  std::copy_n(leaf->ids + keep, right->n, right->ids);
  leaf->n = keep;
  right->next = leaf->next;
  if (right->next)
    right->next->prev = right;
  else
    tail_ = right;
  right->prev = leaf;
  leaf->next = right;
  InsertChildAfter(leaf, right);
  return right;
}

RecordTree::Inner* RecordTree::SplitInner(Inner* node) {
  auto* right = new Inner;
  right->leaf = false;
  const int keep = node->n / 2;
  right->n = node->n - keep;
  for (int i = 0; i < right->n; ++i) {
    right->child[i] = node->child[keep + i];
    right->count[i] = node->count[keep + i];
    right->first[i] = node->first[keep + i];
    right->child[i]->parent = right;
  }
  node->n = keep;
  InsertChildAfter(node, right);
  return right;
}

// Hangs `right` (split off `left`) after `left` in their parent. The parent's total does not
// change: the entries only moved between the two.
void RecordTree::InsertChildAfter(Node* left, Node* right) {
  Inner* p = left->parent;
  // The node being split is the root: a new root takes it as its only child, and right is added
  // beside it below, so the tree grows by one level.
  if (!p) {
    p = new Inner;
    p->leaf = false;
    p->n = 1;
    p->child[0] = left;
    p->count[0] = Total(left) + Total(right);
    p->first[0] = FirstId(left);
    left->parent = p;
    root_ = p;
  }
  // A full parent is split first, and left may end up in the new right half.
  if (p->n == kInnerCap) {
    Inner* pr = SplitInner(p);
    if (left->parent != p) p = pr;
  }
  const int i = IndexIn(p, left);
  for (int j = p->n; j > i + 1; --j) {
    p->child[j] = p->child[j - 1];
    p->count[j] = p->count[j - 1];
    p->first[j] = p->first[j - 1];
  }
  p->child[i + 1] = right;
  p->count[i + 1] = Total(right);
  p->first[i + 1] = FirstId(right);
  p->count[i] = Total(left);
  right->parent = p;
  ++p->n;
}

void RecordTree::Erase(Cursor c) {
  // An end cursor erases nothing. Counts are lowered along the path first, so the removal and
  // merge below only drop or move entries that no longer add to the totals.
  auto* leaf = const_cast<Leaf*>(c.leaf_);
  if (!leaf) return;
  std::copy(leaf->ids + c.off_ + 1, leaf->ids + leaf->n, leaf->ids + c.off_);
  --leaf->n;
  --size_;
  ++version_;
  AddCount(leaf, -1);
  if (leaf->n == 0) {
    RemoveNode(leaf);
    return;
  }
  if (c.off_ == 0) UpdateFirst(leaf);
  MergeSmallLeaf(leaf);
}

// Keeps leaves from thinning out after many deletes: a leaf under a quarter full joins a
// neighbour under the same parent when both fit into one.
void RecordTree::MergeSmallLeaf(Leaf* leaf) {
  Inner* p = leaf->parent;
  if (!p || leaf->n >= kLeafCap / 4) return;
  const int i = IndexIn(p, leaf);
  Leaf* into = nullptr;
  Leaf* from = nullptr;
  if (i > 0 && static_cast<Leaf*>(p->child[i - 1])->n + leaf->n <= kLeafCap) {
    into = static_cast<Leaf*>(p->child[i - 1]);
    from = leaf;
  } else if (i + 1 < p->n && static_cast<Leaf*>(p->child[i + 1])->n + leaf->n <= kLeafCap) {
    into = leaf;
    from = static_cast<Leaf*>(p->child[i + 1]);
  } else {
    return;
  }
  // from's ids go after into's, so into keeps its first id. The parent's total is unchanged, so
  // only its two entries are adjusted.
  std::copy_n(from->ids, from->n, into->ids + into->n);
  into->n += from->n;
  p->count[IndexIn(p, into)] += static_cast<std::size_t>(from->n);
  p->count[IndexIn(p, from)] = 0;
  from->n = 0;
  RemoveNode(from);
}

// Unhooks an emptied node (its entries are gone or moved to a sibling) and frees it.
void RecordTree::RemoveNode(Node* node) {
  if (node->leaf) {
    auto* leaf = static_cast<Leaf*>(node);
    (leaf->prev ? leaf->prev->next : head_) = leaf->next;
    (leaf->next ? leaf->next->prev : tail_) = leaf->prev;
  }
  // Callers have already removed or moved the node's entries in every count, so only its slot in
  // the parent goes here. A parent left empty is removed in turn. A root left with one child is
  // replaced by that child.
  Inner* p = node->parent;
  if (!p) {
    root_ = nullptr;
    Free(node);
    return;
  }
  const int i = IndexIn(p, node);
  for (int j = i; j + 1 < p->n; ++j) {
    p->child[j] = p->child[j + 1];
    p->count[j] = p->count[j + 1];
    p->first[j] = p->first[j + 1];
  }
  --p->n;
  if (node->leaf)
    delete static_cast<Leaf*>(node);
  else
    delete static_cast<Inner*>(node);
  if (p->n == 0) {
    RemoveNode(p);
    return;
  }
  if (i == 0) UpdateFirst(p);
  if (p == root_ && p->n == 1) {
    root_ = p->child[0];
    root_->parent = nullptr;
    delete p;
  }
}

// Checks a subtree depth-first: parent links, nonzero sizes, leaves met in chain order (prevLeaf
// carries the last one seen), and stored counts and first ids equal to each child's real ones.
bool RecordTree::ValidNode(const Node* node, const Inner* parent, std::size_t& total,
                           std::uint32_t& first, const Leaf*& prevLeaf) const {
  if (node->parent != parent || node->n <= 0) return false;
  if (node->leaf) {
    const auto* leaf = static_cast<const Leaf*>(node);
    if (leaf->prev != prevLeaf || (prevLeaf ? prevLeaf->next : head_) != leaf) return false;
    prevLeaf = leaf;
    total = static_cast<std::size_t>(leaf->n);
    first = leaf->ids[0];
    return true;
  }
  const auto* in = static_cast<const Inner*>(node);
  total = 0;
  for (int i = 0; i < in->n; ++i) {
    std::size_t t = 0;
    std::uint32_t f = 0;
    if (!ValidNode(in->child[i], in, t, f, prevLeaf)) return false;
    if (t != in->count[i] || f != in->first[i]) return false;
    total += t;
  }
  first = in->first[0];
  return true;
}

bool RecordTree::Valid() const {
  // A non-empty tree's walk must end at tail_ and cover exactly size_ ids.
  if (!root_) return size_ == 0 && !head_ && !tail_;
  std::size_t total = 0;
  std::uint32_t first = 0;
  const Leaf* last = nullptr;
  return ValidNode(root_, nullptr, total, first, last) && last == tail_ && total == size_;
}

}  // namespace zid
