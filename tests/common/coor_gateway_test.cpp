/*
 * Tests the coordinator gateway functions through a FakeCoordinator, which records each call's
 * dispatch id and argument list and replies through a scripted handler. The first test checks that
 * arguments go out in order, that values the handler writes into arguments come back to the
 * caller's variants, and that a failing query leaves the error texts in its data argument. The
 * second test runs a table of operations and checks the dispatch id and argument count of each
 * one.
 */
#include "common/coor_gateway.h"

#include <gtest/gtest.h>

#include "support/fake_coordinator.h"

namespace zid {
namespace {

using testing::FakeCoordinator;

TEST(CoorGateway, PassesArgumentsInOrderAndReturnsVarArguments) {
  auto coor = MakeCounted<FakeCoordinator>();
  // The handler fills CallProc2's second and third arguments, answers GetDBType with a dialect
  // name, and for any other call writes an error array into the last argument and returns false.
  coor->SetHandler([](std::int32_t id, std::span<Variant> args) -> Variant {
    if (id == dispid::CallProc2) {
      args[1] = Variant("0000000001");
      args[2] = bill::MakeBillArray();
      return Variant(true);
    }
    if (id == dispid::GetDBType) return Variant("SQLSERVER");
    args.back() = Variant::TextArray({"表不存在"});
    return Variant(false);
  });

  // JoinRequest joins its parts with a tab, as the check of the second argument shows.
  Variant d1(JoinRequest({"202612", "3"})), d2 = bill::MakeBillArray();
  EXPECT_TRUE(CallProc2(*coor, CallProc2Code::StoreNewBill, d1, d2));
  EXPECT_EQ(d1.AsText(), "0000000001");
  const auto& call = coor->Calls().back();
  EXPECT_EQ(call.dispId, 700);
  ASSERT_EQ(call.args.size(), 3u);
  // The operation code travels first and d1 second, ahead of d2.
  EXPECT_EQ(call.args[0].AsInt(), CodeValue(CallProc2Code::StoreNewBill));
  EXPECT_EQ(call.args[1].AsText(), "202612\t3");

  Variant data;
  EXPECT_FALSE(QueryData(*coor, "select 1", data));
  // QueryData reaches the handler's fallback branch, which is why data ends up holding the error
  // texts.
  EXPECT_EQ(coor->Calls().back().dispId, 0x60020000);
  EXPECT_EQ(coor->Calls().back().args[0].AsText(), "select 1");
  EXPECT_EQ(data[0].AsText(), "表不存在");

  EXPECT_EQ(GetDBType(*coor), "SQLSERVER");
  EXPECT_TRUE(coor->Calls().back().args.empty());
}

TEST(CoorGateway, EachOperationUsesItsDispatchId) {
  auto coor = MakeCounted<FakeCoordinator>();
  coor->SetHandler([](std::int32_t, std::span<Variant>) { return Variant(true); });
  Variant v;
  const struct {
    std::function<bool()> call;
    std::int32_t id;
    size_t argc;
  } cases[] = {
      {[&] { return OpenRecordset(*coor, "x", v); }, 3, 2},
      {[&] { return GetCurYearMonth(*coor, v); }, 4, 1},
      {[&] { return GetCurDate(*coor, v); }, 5, 1},
      {[&] { return GetCurDateTime(*coor, v); }, 6, 1},
      {[&] { return GetBaseInfo(*coor, 1, v); }, 10, 2},
      {[&] { return GetSysParams(*coor, v); }, 100, 1},
      {[&] { return CallProc(*coor, CallProcCode::PricingDepartments, v); }, 607, 2},
  };
  // The handler accepts every call, so each case must succeed, and Calls().back() is the call it
  // just made.
  for (const auto& c : cases) {
    EXPECT_TRUE(c.call());
    EXPECT_EQ(coor->Calls().back().dispId, c.id);
    EXPECT_EQ(coor->Calls().back().args.size(), c.argc);
  }
}

}  // namespace
}  // namespace zid
