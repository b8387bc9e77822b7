// The goods-rights check against a scripted coordinator: which test runs, and that any
// failure refuses.

#include "lookup/goods_right.h"

#include <gtest/gtest.h>

#include "lookup_fixture.h"

namespace zid::test {
namespace {

// Builds a one-column f_id packet with one row per id; an empty list gives no rows.
PacketPtr Ids(std::vector<int> ids) {
  PacketBuilder b({{"f_id", FieldType::Integer}});
  for (int id : ids) {
    b.AddRow();
    b.SetInt(0, id);
  }
  return b.Build();
}

class GoodsRightTest : public LookupFixture {};

TEST_F(GoodsRightTest, FirstRightsRowChoosesTheTest) {
  const struct {
    std::vector<int> schemes;
    std::string test;  // the second statement; "" none
    bool passes;
  } cases[] = {
      {{}, "", true},
      {{0, 2}, GoodsPrefixRightSql("0102", "8002"), true},
      {{0}, GoodsPrefixRightSql("0102", "8002"), false},
      {{2, 0}, GoodsClassRightSql("0102", "8002"), true},
      {{3}, GoodsClassRightSql("0102", "8002"), false},
  };
  // Created before the loop, so the dialect query is not counted in the call differences.
  TDreamClass& lookup = Dream();
  for (const auto& c : cases) {
    answers.clear();
    answers[GoodsRightSchemeSql("8002")] = Ids(c.schemes);
    // An unanswered test statement gets an empty packet from the fixture, which refuses; only
    // passing cases get a row.
    if (c.passes && !c.test.empty()) answers[c.test] = Ids({1});
    const size_t before = coor->Calls().size();
    EXPECT_EQ(lookup.CheckGoodsRight("0102", "8002"), c.passes);
    const auto& calls = coor->Calls();
    // With no rights rows only the scheme query goes out; otherwise the chosen test follows it.
    EXPECT_EQ(calls.size() - before, c.test.empty() ? 1u : 2u);
    if (!c.test.empty()) {
      EXPECT_EQ(calls.back().args[0].AsText(), c.test);
    }
  }
}

TEST_F(GoodsRightTest, AnyFailureRefusesWithoutAMessage) {
  failing[GoodsRightSchemeSql("8002")] = "服务器忙";
  EXPECT_FALSE(Dream().CheckGoodsRight("0102", "8002"));
  // Every query now throws while the dialect still answers; the check still refuses and shows no
  // message.
  coor->SetHandler([](std::int32_t id, std::span<Variant>) -> Variant {
    if (id == dispid::GetDBType) return Variant("SQLSERVER");
    throw Error("连接已断开");
  });
  EXPECT_FALSE(Dream().CheckGoodsRight("0102", "8002"));
  EXPECT_TRUE(ui.Shown().empty());
}

}  // namespace
}  // namespace zid::test
