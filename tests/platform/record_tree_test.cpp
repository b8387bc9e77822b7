#include "platform/record_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace zid {
namespace {

// The tree against a plain sorted vector under random inserts and erases, enough of them
// to split and merge leaves and inner nodes many times over.
TEST(RecordTree, MatchesSortedVectorUnderRandomChanges) {
  std::mt19937 rng(7);
  std::vector<std::uint32_t> keys(200000);  // id -> its sort key
  for (auto& k : keys) k = rng() % 5000;
  auto before = [&](std::uint32_t a, std::uint32_t b) {
    return keys[a] != keys[b] ? keys[a] < keys[b] : a < b;
  };
  RecordTree tree;
  std::vector<std::uint32_t> ref;
  std::vector<std::uint32_t> initial;
  for (std::uint32_t id = 0; id < 3000; ++id) initial.push_back(id);
  std::sort(initial.begin(), initial.end(), before);
  tree.Assign(initial);
  ref = initial;
  std::uint32_t nextId = 3000;
  for (int step = 0; step < 60000; ++step) {
    const bool grow = step < 30000 ? rng() % 3 != 0 : rng() % 3 == 0;
    if (grow || ref.empty()) {
      const std::uint32_t id = nextId++;
      tree.Insert(id, [&](std::uint32_t e) { return before(e, id); });
      ref.insert(std::lower_bound(ref.begin(), ref.end(), id, before), id);
    } else {
      const std::size_t rank = rng() % ref.size();
      const RecordTree::Cursor c = tree.AtRank(rank);
      ASSERT_TRUE(c.Valid());
      ASSERT_EQ(c.Id(), ref[rank]);
      ASSERT_EQ(tree.RankOf(c), rank);
      tree.Erase(c);
      ref.erase(ref.begin() + static_cast<std::ptrdiff_t>(rank));
    }
    if (step % 5000 == 0) {
      ASSERT_TRUE(tree.Valid()) << "step " << step;
    }
  }
  ASSERT_TRUE(tree.Valid());
  ASSERT_EQ(tree.Size(), ref.size());
  std::vector<std::uint32_t> walked;
  tree.ForEach([&](std::uint32_t id) { walked.push_back(id); });
  EXPECT_EQ(walked, ref);
  // Backwards from the last entry, and a lower bound in the middle.
  std::vector<std::uint32_t> back;
  for (RecordTree::Cursor c = tree.Last(); c.Valid(); RecordTree::Prev(c)) back.push_back(c.Id());
  std::reverse(back.begin(), back.end());
  EXPECT_EQ(back, ref);
  const RecordTree::Cursor lb = tree.LowerBound([&](std::uint32_t e) { return keys[e] < 2500; });
  const auto it =
      std::find_if(ref.begin(), ref.end(), [&](std::uint32_t e) { return keys[e] >= 2500; });
  ASSERT_TRUE(lb.Valid());
  EXPECT_EQ(lb.Id(), *it);
  // Erasing everything leaves a valid empty tree.
  while (!tree.Empty()) tree.Erase(tree.First());
  EXPECT_TRUE(tree.Valid());
  EXPECT_FALSE(tree.First().Valid());
}

}  // namespace
}  // namespace zid
