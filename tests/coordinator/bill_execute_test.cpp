// Executing bills (CallProc2 ExecuteBill) and the prices in effect it writes.

#include "coordinator/bill_execute.h"

#include <gtest/gtest.h>

#include <cmath>

#include "bill_fixture.h"
#include "coordinator/price_query.h"

namespace zid::test {
namespace {

class BillExecuteTest : public BillTest {
 protected:
  std::string Prices(const std::string& goods, const std::string& dept) {
    const PacketPtr p =
        Query("select f_qssj||'-'||f_jssj, f_xsxl_xsdj from tbxsxljg where f_spbm='" + goods +
              "' and f_bmbm='" + dept + "' order by f_id");
    std::string out;
    for (size_t r = 0; r < p->RowCount(); ++r)
      out += (out.empty() ? "" : " ") + p->AsText(r, 0) + "@" + p->AsText(r, 1);
    return out;
  }
  coord::PriceInEffect PriceAt(const std::string& goods, const std::string& dept,
                               const std::string& date, const std::string& time) {
    coord::PriceQuery q(Db());
    return q.At(goods, dept, date, time);
  }
};
ZID_ON_BOTH_BACKENDS(BillExecuteTest);

TEST_P(BillExecuteTest, LinesBecomePricesInEffectAndTheBillIsExecuted) {
  ASSERT_TRUE(Execute("0000000002", "8002")) << lastMessage_;
  EXPECT_EQ(Scalar("select f_zxbz||f_zxrbm||f_zxrq from tb202401_spdj_zb where f_djh='0000000002'"),
            "1800220240115");
  EXPECT_EQ(Scalar("select count(*) from tbxsxljg where f_djh='0000000002'"), "9");
  // executed bills leave the navigation
  EXPECT_EQ(Nav(CallProcCode::FirstBill, std::string("202401\t") + kCond), "0000000003");
  EXPECT_FALSE(Execute("0000000002", "8002"));
  EXPECT_EQ(lastMessage_, "单据 0000000002 已执行，不能再次执行！");
}

TEST_P(BillExecuteTest, ALaterLineReplacesOverlappingOnesOnly) {
  // The demo's executed bill priced 01010001 at 0001 from 22:00 to 02:00.
  EXPECT_EQ(Prices("01010001", "0001"), "2200-0200@3.1");
  const std::string a = StoreNew(BillArray("8001", {"01010001"},
                                           {{"01010001", "0001", 1, 3.3, "0100", "0300"},
                                            {"01010001", "0003", 1, 3.2, "0800", "1000"}}));
  ASSERT_TRUE(Execute(a)) << lastMessage_;
  // 01:00-03:00 meets the night window past midnight: it replaces it
  EXPECT_EQ(Prices("01010001", "0001"), "0100-0300@3.3");
  EXPECT_EQ(Prices("01010001", "0003"), "0800-1000@3.2");
  const std::string b =
      StoreNew(BillArray("8001", {"01010001"},
                         {{"01010001", "0001", 1, 3.0, "1200", "1400"},
                          {"01010001", "0003", 1, 3.0, "0800", "0900", "20240201", "20240210"}}));
  ASSERT_TRUE(Execute(b)) << lastMessage_;
  // a separate time of day, and separate dates, leave the earlier lines in place
  EXPECT_EQ(Prices("01010001", "0001"), "0100-0300@3.3 1200-1400@3");
  EXPECT_EQ(Prices("01010001", "0003"), "0800-1000@3.2 0800-0900@3");
}

TEST_P(BillExecuteTest, WithinABillTheLaterOfOverlappingLinesWins) {
  const std::string a = StoreNew(BillArray("8001", {"01010001"},
                                           {{"01010001", "0003", 1, 3.5, "0800", "1000"},
                                            {"01010001", "0003", 1, 3.6, "0900", "1100"},
                                            {"01010001", "0002", 1, 3.1, "0800", "1000"},
                                            {"01010001", "0003", 1, 3.7, "1200", "1300"},
                                            {"01010001", "0002", 1, 3.2, "1200", "1300"},
                                            {"01010001", "0003", 1, 3.8, "0700", "0800"},
                                            {"01010001", "0002", 1, 3.3, "0000", "2359"}}));
  ASSERT_TRUE(Execute(a)) << lastMessage_;
  // the demo's all-day price at 0003 goes; 08:00-10:00 gives way to 09:00-11:00, which
  // 07:00-08:00 no longer meets
  EXPECT_EQ(Prices("01010001", "0003"), "0900-1100@3.6 1200-1300@3.7 0700-0800@3.8");
  EXPECT_EQ(Prices("01010001", "0002"), "0000-2359@3.3");
  EXPECT_EQ(Scalar("select count(*) from tbxsxljg where f_djh='" + a + "'"), "4");
}

TEST_P(BillExecuteTest, TheServerChecksRangePoliciesAndLines) {
  // 0000000004 holds 0005, outside 8002's range
  EXPECT_FALSE(Execute("0000000004", "8002"));
  EXPECT_EQ(lastMessage_, "部门 0005 不在 8002 的分管范围内，不能执行！");
  // 0000000005 has a price below the purchase price: the blocking policy stops it
  EXPECT_FALSE(Execute("0000000005", "8001"));
  EXPECT_EQ(lastMessage_, "执行策略“特价低于进价”发现 2 条不满足规则的数据，不能执行！");
  // a line whose times went bad after it was stored
  const std::string bad =
      StoreNew(BillArray("8001", {"01010001"}, {{"01010001", "0001", 1, 3.5, "2300", "0100"}}));
  ExecuteSetupSql(Db(), "update tb202401_spdj_lsdzb set f_qssj='2460' where f_djh='" + bad + "'");
  EXPECT_FALSE(Execute(bad));
  EXPECT_EQ(lastMessage_, "第 1 行（01010001/0001）的起止时间不合法，不能执行！");
  EXPECT_FALSE(Execute("0", "8001"));
  EXPECT_EQ(lastMessage_, "单据 0 不存在");
  EXPECT_EQ(Scalar("select count(*) from tbxsxljg"), "4");
  EXPECT_EQ(Scalar("select count(*) from tb202401_spdj_zb where f_zxbz=1"), "1");
}

TEST_P(BillExecuteTest, AFailingBlockingPolicyStopsExecution) {
  ExecuteSetupSql(Db(), "update tbDjzxpdcl set f_clnl='select * from tbnothing' where f_xh=2");
  EXPECT_FALSE(Execute("0000000002", "8002"));
  EXPECT_NE(lastMessage_.find("执行策略“特价低于进价”无法检查"), std::string::npos) << lastMessage_;
  // an inactive or future policy does not count
  ExecuteSetupSql(Db(), "update tbDjzxpdcl set f_qsrq='20240116' where f_xh=2");
  EXPECT_TRUE(Execute("0000000002", "8002")) << lastMessage_;
}

TEST_P(BillExecuteTest, PriceInEffectAtAMoment) {
  struct Case {
    const char* goods;
    const char* dept;
    const char* date;
    const char* time;
    bool limited;
    const char* price;
  };
  // the demo's executed bill: 01010001 at 0001 22:00-02:00, at 0003 all day, 20240110-20240204
  const Case cases[] = {
      {"01010001", "0001", "20240115", "2330", true, "3.1"},
      {"01010001", "0001", "20240116", "0130", true, "3.1"},   // past midnight
      {"01010001", "0001", "20240110", "0130", false, "3.9"},  // the night before the first day
      {"01010001", "0001", "20240205", "0130", true, "3.1"},   // the last night's early hours
      {"01010001", "0001", "20240115", "1200", false, "3.9"},
      {"01010001", "0003", "20240204", "2359", true, "3.1"},
      {"01010001", "0003", "20240205", "0000", false, "3.9"},
      {"01010001", "0005", "20240115", "1200", false, "4.1"},  // the store's own sale price
  };
  coord::PriceQuery q(Db());
  for (const Case& c : cases) {
    const auto r = q.At(c.goods, c.dept, c.date, c.time);
    EXPECT_EQ(r.limited, c.limited) << c.dept << " " << c.date << " " << c.time;
    EXPECT_NEAR(r.price, std::stod(c.price), 1e-9) << c.dept << " " << c.date << " " << c.time;
  }
  EXPECT_THROW(q.At("99999999", "0001", "20240115", "1200"), Error);
  EXPECT_THROW(q.At("01010001", "7777", "20240115", "1200"), Error);
  EXPECT_THROW(q.At("01010001", "0001", "20240115", "2400"), Error);
}

TEST_P(BillExecuteTest, CategoryLinesCoverTheirMembersAndTheMostSpecificWins) {
  // A discount for goods category 0101 in department category 0101, and a fixed price for
  // one goods at one store of it.
  const std::string a = StoreNew(BillArray(
      "8001", {"0101"}, {{"0101", "0101", 0, 80, "0000", "2359", "20240115", "20240131", 1}}));
  ASSERT_TRUE(Execute(a)) << lastMessage_;
  coord::PriceQuery q(Db());
  auto r = q.At("01010002", "0002", "20240120", "1000");
  ASSERT_TRUE(r.limited);
  EXPECT_EQ(r.mode, 1);
  EXPECT_EQ(r.lineGoods, "0101");
  EXPECT_EQ(r.lineDept, "0101");
  EXPECT_NEAR(r.price, std::round(r.salePrice * 80) / 100, 1e-9);
  // the goods' own line at 0003 is more specific than the category discount
  r = q.At("01010001", "0003", "20240120", "1000");
  EXPECT_EQ(r.lineGoods, "01010001");
  EXPECT_NEAR(r.price, 3.1, 1e-9);
  // outside the category: nothing
  EXPECT_FALSE(q.At("01010002", "0005", "20240120", "1000").limited);
}

TEST(TimeWindows, OverlapIncludingWindowsPastMidnight) {
  struct Case {
    const char *s1, *e1, *s2, *e2;
    bool overlap;
  };
  const Case cases[] = {
      {"0800", "1200", "1100", "1300", true},  {"0800", "1200", "1200", "1300", true},
      {"0800", "1159", "1200", "1300", false}, {"2200", "0200", "0100", "0300", true},
      {"2200", "0200", "0300", "2100", false}, {"2200", "0200", "2300", "0100", true},
      {"0000", "2359", "1200", "1201", true},  {"1200", "1200", "1200", "1200", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(coord::TimeWindowsOverlap(c.s1, c.e1, c.s2, c.e2), c.overlap)
        << c.s1 << "-" << c.e1 << " / " << c.s2 << "-" << c.e2;
    EXPECT_EQ(coord::TimeWindowsOverlap(c.s2, c.e2, c.s1, c.e1), c.overlap);
  }
}

}  // namespace
}  // namespace zid::test
