// Bill numbers and moving between bills (CallProc 2, 3, 4, 5).

#include <gtest/gtest.h>

#include "bill_fixture.h"

namespace zid::test {
namespace {

class BillNavigationTest : public BillTest {};
ZID_ON_BOTH_BACKENDS(BillNavigationTest);

TEST_P(BillNavigationTest, FirstLastPreviousNextAmongUnexecutedBills) {
  const std::string ym = "202401\t";
  EXPECT_EQ(Nav(CallProcCode::LastBill, ym + kCond), "0000000005");
  EXPECT_EQ(Nav(CallProcCode::FirstBill, ym + kCond), "0000000002");  // 0000000001 is executed
  EXPECT_EQ(Nav(CallProcCode::PriorBill, ym + "0000000004\t" + kCond), "0000000003");
  EXPECT_EQ(Nav(CallProcCode::NextBill, ym + "0000000003\t" + kCond), "0000000004");
  // at either end the same number comes back
  EXPECT_EQ(Nav(CallProcCode::PriorBill, ym + "0000000002\t" + kCond), "0000000002");
  EXPECT_EQ(Nav(CallProcCode::NextBill, ym + "0000000005\t" + kCond), "0000000005");
  // the making-date command's condition, and a date without bills
  EXPECT_EQ(Nav(CallProcCode::FirstBill, ym + kCond + " and f_zdrq='20240115'"), "0000000002");
  EXPECT_EQ(Nav(CallProcCode::FirstBill, ym + kCond + " and f_zdrq='20240116'"), "0");
  // a condition that ends in a comment
  EXPECT_EQ(Nav(CallProcCode::FirstBill, ym + kCond + " -- the clerk's note"), "0000000002");
  // store pricing mode sees only store numbers
  EXPECT_EQ(Nav(CallProcCode::LastBill, ym + kCond + " and f_djh>=9000000001"), "0");
  // a month without any bill table
  EXPECT_EQ(Nav(CallProcCode::LastBill, std::string("202311\t") + kCond), "0");
  EXPECT_EQ(Nav(CallProcCode::NextBill, std::string("202311\t0000000001\t") + kCond), "0000000001");
}

TEST_P(BillNavigationTest, BadRequestsAreRefused) {
  Variant badYm(std::string("2024-1\t") + kCond);
  EXPECT_FALSE(Proc(CallProcCode::LastBill, badYm));
  EXPECT_EQ(Messages(badYm), "单据年月 '2024-1' 不合法");
  Variant writes(std::string("202401\t1=1; delete from tb202401_spdj_zb"));
  EXPECT_FALSE(Proc(CallProcCode::LastBill, writes));
  EXPECT_EQ(Scalar("select count(*) from tb202401_spdj_zb"), "5");
  Variant missing(std::string("202401"));
  EXPECT_FALSE(Proc(CallProcCode::PriorBill, missing));
  Variant unknown(std::string("x"));
  EXPECT_FALSE(Proc(static_cast<CallProcCode>(99), unknown));
  EXPECT_EQ(Messages(unknown), "不支持的服务代码 99");
}

TEST_P(BillNavigationTest, NumbersFollowOneSequencePerMonthAndSeries) {
  const Variant bill = BillArray("8001", {"01010001"}, {{"01010001", "0001"}});
  EXPECT_EQ(StoreNew(bill), "0000000006");
  EXPECT_EQ(StoreNew(bill, "202402"), "0000000001");
  // a store operator's bills count from 9000000001
  const Variant store = BillArray("8101", {"01010001"}, {{"01010001", "0001"}});
  EXPECT_EQ(StoreNew(store), "9000000001");
  EXPECT_EQ(StoreNew(store), "9000000002");
  // a deleted number is not given again
  Variant del("202401\t0000000006"), none;
  ASSERT_TRUE(Proc2(CallProc2Code::DeleteBill, del, none)) << Messages(del);
  EXPECT_EQ(StoreNew(bill), "0000000007");
  // navigation in store pricing mode now finds the store bills
  EXPECT_EQ(
      Nav(CallProcCode::FirstBill, std::string("202401\t") + kCond + " and f_djh>=9000000001"),
      "9000000001");
}

TEST_P(BillNavigationTest, AStoreInstallationNumbersEveryBillAsAStore) {
  Reopen(DemoOptions{40, "02", kToday});
  EXPECT_EQ(Nav(CallProcCode::LastBill, std::string("202401\t") + kCond + " and f_djh>=9000000001"),
            "9000000002");
  const Variant bill = BillArray("8101", {"01010001"}, {{"01010001", "0001"}});
  EXPECT_EQ(StoreNew(bill), "9000000003");
}

}  // namespace
}  // namespace zid::test
