// The operator who acts is the session's: a request naming another operator is refused, and
// storing, replacing or deleting needs the session's employee's rights besides the maker's.
// The maker field stays data: a clerk may save a bill another clerk made.

#include "served_fixture.h"

namespace zid::test {
namespace {

class SessionRightsTest : public ServedTest {};
ZID_ON_BOTH_BACKENDS(SessionRightsTest);

TEST_P(SessionRightsTest, ARequestNamingAnotherOperatorIsRefused) {
  struct Case {
    const char* what;
    bool proc2;
    std::int32_t code;
    std::string request;
  };
  const Case cases[] = {
      {"department list", false, CodeValue(CallProcCode::PricingDepartments), "0\t8001"},
      {"loading", true, CodeValue(CallProc2Code::LoadBill), "202401\t0000000002\t3\t8001"},
      {"goods of a range", true, CodeValue(CallProc2Code::GoodsForRange), "01010001\t3\t8001"},
      {"execution", true, CodeValue(CallProc2Code::ExecuteBill),
       "3\t202401\t20240115\t8001\t张建国\t0000000002"},
      {"import", true, CodeValue(CallProc2Code::ImportGoods), "3\tspbm\t8001"},
  };
  Serve("8002");
  for (const Case& c : cases) {
    std::vector<Variant> args{Variant(c.code), Variant(c.request)};
    if (c.proc2) args.emplace_back();
    EXPECT_FALSE(Call(c.proc2 ? dispid::CallProc2 : dispid::CallProc, args)) << c.what;
    EXPECT_EQ(Messages(args[1]), "请求中的操作员 8001 不是登录的职员 8002，请求被拒绝") << c.what;
  }
  // His own code goes through (letter case aside, as the database compares codes).
  Variant own("0\t8002");
  EXPECT_TRUE(Proc(CallProcCode::PricingDepartments, own)) << Messages(own);
  EXPECT_EQ(Scalar("select f_zxbz from tb202401_spdj_zb where f_djh='0000000002'"), "0");
}

TEST_P(SessionRightsTest, StoringAndExecutingAsTheSessionsEmployee) {
  Serve("8002");
  // 8001 holds every department; 8002 holds 0101 (stores 0001-0004) but not 0102 (0005).
  const std::string no = StoreNew(BillArray("8001", {"01010001"}, {{"01010001", "0001"}}));
  ASSERT_FALSE(no.empty());
  EXPECT_EQ(Scalar("select f_zdrbm from tb202401_spdj_zb where f_djh='" + no + "'"), "8001");
  // He executes it as himself: the executor is the session's employee.
  ASSERT_TRUE(Execute(no, "8002")) << lastMessage_;
  EXPECT_EQ(Scalar("select f_zxrbm from tb202401_spdj_zb where f_djh='" + no + "'"), "8002");
  // And under his name as the archive has it, not the one the request carried ("名字").
  EXPECT_EQ(Scalar("select f_zxrmc from tb202401_spdj_zb where f_djh='" + no + "'"),
            Scalar("select f_zymc from tbzyda where f_zybm='8002'"));

  EXPECT_EQ(Refused2(CallProc2Code::StoreNewBill, "202401\t3",
                     BillArray("8001", {"01010001"}, {{"01010001", "0005"}})),
            "部门 0005 不在 8002 的分管范围内，不能保存！");
  // Goods rights: 8002 may price goods codes starting with 01 or 0201 only.
  const std::string other =
      Scalar("select min(f_spbm) from tbspda where f_mj=1 and f_spbm like '03%'");
  EXPECT_EQ(Refused2(CallProc2Code::StoreNewBill, "202401\t3",
                     BillArray("8001", {other}, {{other, "0001"}})),
            "第 1 行商品 " + other + " 不在 8002 的商品分管范围内，不能保存！");
}

TEST_P(SessionRightsTest, ABillWithLinesOutsideTheSessionsRangeIsNeitherReplacedNorDeleted) {
  Serve("8002");
  // The demo's bill 0000000004 is 8001's, with a line in store 0005.
  EXPECT_EQ(Refused2(CallProc2Code::ReplaceBill, "202401\t0000000004\t3",
                     BillArray("8001", {"01010001"}, {{"01010001", "0001"}})),
            "部门 0005 不在 8002 的分管范围内，不能保存！");
  EXPECT_EQ(Refused2(CallProc2Code::DeleteBill, "202401\t0000000004"),
            "部门 0005 不在 8002 的分管范围内，不能删除！");
  EXPECT_EQ(Scalar("select count(*) from tb202401_spdj_zb where f_djh='0000000004'"), "1");

  // Within his range a clerk deletes another clerk's bill.
  const std::string no = [&] {
    coor_ = OpenCoordinator(Db());
    return StoreNew(BillArray("8001", {"01010001"}, {{"01010001", "0002"}}));
  }();
  Serve("8002");
  Variant d1("202401\t" + no), d2;
  EXPECT_TRUE(Proc2(CallProc2Code::DeleteBill, d1, d2)) << Messages(d1);
}

}  // namespace
}  // namespace zid::test
