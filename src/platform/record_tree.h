#pragma once
// RecordTree: an ordered sequence of record ids, kept as a B+-tree whose inner nodes know
// how many entries lie below each child. The order itself lives outside: searches take a
// monotone predicate that reads the records. Leaves are linked, so walking k neighbours
// costs O(k); finding a position or a rank costs O(log n).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zid {

class RecordTree {
 public:
  static constexpr int kLeafCap = 128;
  static constexpr int kInnerCap = 64;

 private:
  struct Inner;
  struct Node {
    Inner* parent = nullptr;
    int n = 0;
    bool leaf = true;
  };
  struct Leaf : Node {
    Leaf* prev = nullptr;
    Leaf* next = nullptr;
    std::uint32_t ids[kLeafCap];
  };
  struct Inner : Node {
    Node* child[kInnerCap];
    std::size_t count[kInnerCap];    // entries below child[i]
    std::uint32_t first[kInnerCap];  // first entry below child[i]
  };

 public:
  // One entry of the sequence; invalid past either end.
  class Cursor {
   public:
    bool Valid() const { return leaf_ != nullptr; }
    std::uint32_t Id() const { return leaf_->ids[off_]; }
    bool operator==(const Cursor&) const = default;

   private:
    friend class RecordTree;
    const Leaf* leaf_ = nullptr;
    int off_ = 0;
  };

  RecordTree() = default;
  ~RecordTree() { Clear(); }
  RecordTree(const RecordTree&) = delete;
  RecordTree& operator=(const RecordTree&) = delete;
  RecordTree(RecordTree&& o) noexcept { Swap(o); }
  RecordTree& operator=(RecordTree&& o) noexcept {
    Swap(o);
    return *this;
  }
  void Swap(RecordTree& o) noexcept;

  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  // Changes with every insert or erase: a cursor taken before must be looked up again.
  std::uint64_t Version() const { return version_; }

  void Clear();
  // Replaces the contents with ids that are already in order (leaves packed full).
  void Assign(const std::vector<std::uint32_t>& ids);

  Cursor First() const;
  Cursor Last() const;
  Cursor AtRank(std::size_t rank) const;  // invalid when rank >= Size()
  std::size_t RankOf(Cursor c) const;
  static void Next(Cursor& c);
  static void Prev(Cursor& c);

  // The first entry for which before(id) is false; `before` must hold for a prefix of the
  // sequence. Invalid when it holds for every entry.
  template <class Before>
  Cursor LowerBound(Before&& before) const {
    Cursor c = Descend(before);
    if (c.leaf_ && c.off_ == c.leaf_->n) {
      c.leaf_ = c.leaf_->next;
      c.off_ = 0;
    }
    return c;
  }

  // Inserts `id` before the first entry for which before(entry) is false.
  template <class Before>
  void Insert(std::uint32_t id, Before&& before) {
    const Cursor c = Descend(before);
    InsertAt(const_cast<Leaf*>(c.leaf_), c.off_, id);
  }

  void Erase(Cursor c);

  template <class F>
  void ForEach(F&& f) const {
    for (const Leaf* l = head_; l; l = l->next)
      for (int i = 0; i < l->n; ++i) f(l->ids[i]);
  }

  // Structural self-check for tests: counts, first entries, parents and leaf links agree.
  bool Valid() const;

 private:
  template <class Before>
  Cursor Descend(Before& before) const {
    Cursor c;
    const Node* node = root_;
    if (!node) return c;
    while (!node->leaf) {
      const auto* in = static_cast<const Inner*>(node);
      int lo = 1, hi = in->n;  // the first child j >= 1 whose entries are not all before
      while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (before(in->first[mid]))
          lo = mid + 1;
        else
          hi = mid;
      }
      node = in->child[lo - 1];
    }
    const auto* leaf = static_cast<const Leaf*>(node);
    int lo = 0, hi = leaf->n;
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      if (before(leaf->ids[mid]))
        lo = mid + 1;
      else
        hi = mid;
    }
    c.leaf_ = leaf;
    c.off_ = lo;
    return c;
  }

  void InsertAt(Leaf* leaf, int off, std::uint32_t id);
  Leaf* SplitLeaf(Leaf* leaf);
  Inner* SplitInner(Inner* node);
  void InsertChildAfter(Node* left, Node* right);
  void RemoveNode(Node* node);
  void MergeSmallLeaf(Leaf* leaf);
  static int IndexIn(const Inner* p, const Node* child);
  static std::size_t Total(const Node* node);
  static std::uint32_t FirstId(const Node* node);
  static void AddCount(Node* node, std::ptrdiff_t delta);
  static void UpdateFirst(Node* node);
  static void Free(Node* node);
  bool ValidNode(const Node* node, const Inner* parent, std::size_t& total, std::uint32_t& first,
                 const Leaf*& prevLeaf) const;

  Node* root_ = nullptr;
  Leaf* head_ = nullptr;
  Leaf* tail_ = nullptr;
  std::size_t size_ = 0;
  std::uint64_t version_ = 0;
};

}  // namespace zid
