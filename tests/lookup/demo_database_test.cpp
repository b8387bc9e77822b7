// The lookups against a seeded demo database through the embedded coordinator: the
// statements run for real, on the demo goods hierarchy (categories "01".."05" at level 1,
// groups such as "0101" at level 2, goods such as "01010001" at level 3, goods numbers
// from "100001" on), its parameters, stock and rights.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coordinator/embedded_coordinator.h"
#include "coordinator/testing/setup_sql.h"
#include "lookup/goods_right.h"
#include "lookup/sys_params.h"
#include "lookup_fixture.h"
#include "platform/number_text.h"
#include "support/temp_dir.h"

namespace zid::test {
namespace {

// Each test seeds its own database file in a new temporary directory. The lookup object is created
// lazily by Dream(), so Setup statements run before the first lookup are already in the data it
// queries.
class DemoDatabaseTest : public LookupWindowTest {
 protected:
  // The date option comes back as the server date "20240115" from LoadSysParams, and the "01"
  // option as the unit type; seeding again with "02" gives the store case.
  DemoDatabaseTest() { SeedDemoDatabase(Db(), DemoOptions{60, "01", "20240115"}); }
  // Only Dream() calls this, after construction, so the file named by Db() has been seeded by
  // then.
  ComPtr<ICoorDisp> OpenCoordinator() override { return OpenEmbeddedCoordinator(Db()); }

  // dir is a member, so it exists before the constructor body seeds this path.
  std::string Db() const { return (dir / "demo.db").string(); }
  // Changes the demo data (before the lookup object opens it, or between its queries).
  void Setup(const std::string& sql) { ExecuteSetupSql(Db(), sql); }

  TempDir dir;
};

TEST_F(DemoDatabaseTest, FullCodeOfALeafIsAcceptedWithoutAList) {
  // The demo database reports the SQL Server dialect, so the SQL Server statements run.
  EXPECT_EQ(Dream().Dialect(), "SQLSERVER");
  // A full level-3 code matches a single leaf, so it is taken without showing the list and the
  // level goes back to 0.
  Lookup(kGoodsByCode, "01010001");
  EXPECT_FALSE(List().Visible());
  EXPECT_EQ(List().Count(), 0);
  EXPECT_TRUE(grid->Focused());
  EXPECT_EQ(Dream().Level(), 0);
  EXPECT_EQ(result.f_spbm, "01010001");
  EXPECT_EQ(result.f_sphh, "100001");
  EXPECT_EQ(result.f_spmc, "乐口原味薯片");
  EXPECT_EQ(result.f_jb, 3);
  EXPECT_EQ(result.f_jldw, "袋");
  EXPECT_GT(result.f_xsdj, 0);
  // Of its unit and case barcodes, the unit one (ratio 1): no unit of its own.
  EXPECT_TRUE(result.f_sptm.starts_with("69")) << result.f_sptm;
  // With the unit barcode (ratio 1) taken, the second-unit fields stay empty and 0.
  EXPECT_EQ(result.f_dwbl, 1);
  EXPECT_EQ(result.f_jldw_, "");
  EXPECT_EQ(result.f_xsdj_, 0);
  EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(DemoDatabaseTest, GoodsTakenAtOnceBringTheirSmallestBarcodeAndItsSubCode) {
  // Only the case barcode left: its unit, ratio and price count.
  Setup("delete from tbsptm where f_spbm='01010001' and f_dwbl=1");
  Lookup(kGoodsByCode, "01010001");
  // The remaining case barcode brings its own unit, ratio 12 and the goods' own price.
  EXPECT_TRUE(result.f_sptm.starts_with("68")) << result.f_sptm;
  EXPECT_EQ(result.f_jldw_, "箱");
  EXPECT_EQ(result.f_dwbl, 12);
  EXPECT_EQ(result.f_xsdj_, result.f_xsdj);

  // Kitchen goods carry colour sub-codes on their barcodes.
  Lookup(kGoodsByCode, "04010001");
  EXPECT_EQ(result.f_spbm, "04010001");
  ASSERT_FALSE(result.f_zmbm.empty());
  // Either sub-code may come first, and each must bring its own name.
  EXPECT_EQ(result.f_zmmc, result.f_zmbm == "01" ? "红色" : "蓝色");
}

TEST_F(DemoDatabaseTest, EnterWalksDownTheCodeHierarchyToAGoods) {
  // A code that matches only category "01" still opens the list at level 1 and does not take the
  // node.
  Lookup(kGoodsByCode, "01", 700, 300);
  ASSERT_TRUE(List().Visible());
  EXPECT_EQ(Codes(), std::vector<std::string>{"01"}) << "a single node is a one-row list";
  EXPECT_EQ(Dream().Level(), 1);
  // 104 units of 7 pixels (the demo shows stock), 150 high, flush with the right and
  // bottom edges of 800 x 400.
  EXPECT_EQ(List().Bounds(), (Rect{800 - 728, 400 - 150, 728, 150}));
  EXPECT_EQ(Column(5), std::vector<std::string>{"0.00"}) << "a node shows no stock";

  // Each Enter on a node replaces the rows with the level under it: first the level-2 groups, then
  // the level-3 goods of the first group.
  List().UserKey(VK_RETURN);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"0101", "0102", "0103"}));
  EXPECT_EQ(Dream().Level(), 2);
  List().UserKey(VK_RETURN);
  EXPECT_EQ(Dream().Level(), 3);
  EXPECT_EQ(Codes().size(), 5u) << "the goods of group 0101";
  for (const std::string& code : Codes()) EXPECT_TRUE(code.starts_with("0101")) << code;
  ASSERT_TRUE(List().Visible());
  EXPECT_TRUE(result.f_spbm.empty());

  // Item 1 is read before moving, so the test knows which row Down then Enter will accept.
  const std::string chosen = List().Item(1).caption;
  List().UserKey(VK_DOWN);
  List().UserKey(VK_RETURN);
  EXPECT_FALSE(List().Visible());
  EXPECT_EQ(Dream().Level(), 0);
  EXPECT_EQ(result.f_spbm, chosen);
  EXPECT_TRUE(grid->Focused());
}

TEST_F(DemoDatabaseTest, OneNameMatchThatIsACategoryListsItsChildrenOnEnter) {
  Setup("update tbSysMsg set f_csz='0' where f_Csmc='lxckkc'");  // rows in result order
  // The name matches one group, 0101, so Enter lists its goods at level 3.
  Lookup(kGoodsByName, "休闲零食");
  EXPECT_EQ(Codes(), std::vector<std::string>{"0101"});
  List().UserKey(VK_RETURN);
  EXPECT_EQ(Dream().Level(), 3);
  EXPECT_EQ(Codes(),
            (std::vector<std::string>{"01010001", "01010002", "01010003", "01010004", "01010005"}));
}

TEST_F(DemoDatabaseTest, EmptyCategoryLeavesTheListEmptyAndEscClosesIt) {
  // A category with f_mj 0 and nothing under it.
  Setup("insert into tbspda(f_spbm, f_spmc, f_jb, f_mj) values('06', '空类别', 1, 0)");
  Lookup(kGoodsByCode, "06");
  ASSERT_EQ(Codes(), std::vector<std::string>{"06"});
  // Enter still walks down to level 2 and leaves an empty list open; only Esc closes it, and it
  // accepts nothing.
  List().UserKey(VK_RETURN);
  EXPECT_TRUE(List().Visible());
  EXPECT_EQ(List().Count(), 0);
  EXPECT_EQ(Dream().Level(), 2);
  List().UserKey(VK_ESCAPE);
  EXPECT_FALSE(List().Visible());
  EXPECT_EQ(Dream().Level(), 0);
  EXPECT_TRUE(grid->Focused());
  EXPECT_TRUE(result.f_spbm.empty());
}

TEST_F(DemoDatabaseTest, FocusLossClosesAndSpaceTakesTheCategory) {
  // The prefix "0" matches every category code of the demo.
  Lookup(kGoodsByCode, "0");
  EXPECT_EQ(Codes(), (std::vector<std::string>{"01", "02", "03", "04", "05"}));
  // Clicking the grid takes the focus from the list, which closes it with no result.
  grid->UserClick();
  EXPECT_FALSE(List().Visible());
  EXPECT_TRUE(result.f_spbm.empty());

  // With Space switched on, Down then Space accepts the second category itself.
  Dream().SetSpaceAccepts(true);
  Lookup(kGoodsByCode, "0");
  List().UserKey(VK_DOWN);
  List().UserKey(VK_SPACE);
  EXPECT_FALSE(List().Visible());
  EXPECT_EQ(result.f_spbm, "02");
  EXPECT_EQ(result.f_spmc, "饮料酒水");
  EXPECT_EQ(result.f_jb, 1);
}

TEST_F(DemoDatabaseTest, GoodsNumbersMatchExactlyElseByPrefix) {
  Setup("update tbSysMsg set f_csz='0' where f_Csmc='lxckkc'");  // rows in result order
  // Exactly one goods has this number, so no list is shown.
  Lookup(kGoodsByNumber, "100002");
  EXPECT_FALSE(List().Visible());
  EXPECT_EQ(result.f_spbm, "01020001") << "one goods carries the number: taken at once";

  // No goods has exactly "10000", so the prefix search lists the nine numbers 100001 to 100009 in
  // result order, because the stock switch is off.
  Lookup(kGoodsByNumber, "10000");
  EXPECT_TRUE(result.f_spbm.empty());
  EXPECT_EQ(Column(1), (std::vector<std::string>{"100001", "100002", "100003", "100004", "100005",
                                                 "100006", "100007", "100008", "100009"}));
  // In number mode without a stock column the list is 109 units of 7 pixels wide.
  EXPECT_EQ(List().Width(), 109 * 7);
  List().UserKey(VK_ESCAPE);

  // A number carried twice lists both, with the longer numbers that begin with it.
  Setup(
      "update tbspda set f_sphh='100002' where f_spbm='01030001';"
      "update tbspda set f_sphh='1000021' where f_spbm='02010001'");
  // Now 100002 is on two goods and 1000021 begins with it, so all three are listed.
  Lookup(kGoodsByNumber, "100002");
  EXPECT_EQ(Codes(), (std::vector<std::string>{"01020001", "01030001", "02010001"}));
}

TEST_F(DemoDatabaseTest, StockSwitchShowsStockAndOrdersByIt) {
  // Stock is switched on in the seeded demo: six columns, 104 units wide.
  Lookup(kGoodsByName, "原味薯片");
  ASSERT_EQ(List().Columns().size(), 6u);
  EXPECT_EQ(List().Width(), 104 * 7);
  const std::vector<std::string> stock = Column(5);
  ASSERT_EQ(stock.size(), 4u);
  // Each row's stock must be strictly below the stock of the row before it.
  for (size_t i = 1; i < stock.size(); ++i) {
    EXPECT_GT(std::stod(stock[i - 1]), std::stod(stock[i])) << i;
  }
  EXPECT_EQ(Codes().back(), "01010001") << "a goods without stock rows comes last";
  EXPECT_EQ(stock.back(), "0.00");
  // The first row's text must equal the quantity read for month 202401, formatted to two decimals.
  EXPECT_EQ(stock.front(), Format2(Dream().GoodsStockQty("202401", Codes().front())));
  EXPECT_EQ(Dream().GoodsStockQty("209912", "01010002"), 0) << "no stock table for the month";
}

TEST_F(DemoDatabaseTest, MissingStockSwitchAndMissingYearMonth) {
  // Without the lxckkc row the stock column goes and the width falls to 94 units.
  Setup("delete from tbSysMsg where f_Csmc='lxckkc'");
  Lookup(kGoodsByName, "原味薯片");
  EXPECT_EQ(List().Columns().size(), 5u);
  EXPECT_EQ(List().Width(), 94 * 7);
  List().UserKey(VK_ESCAPE);
  // The second part starts with a new lookup object.
  dream.reset();

  // Without dqny the lookup stops with a message before any goods query.
  Setup("delete from tbSysMsg where f_Csmc='dqny'");
  Lookup(kGoodsByName, "原味薯片");
  EXPECT_EQ(ui.ShownTexts(), std::vector<std::string>{"没有可利用的系统当前年月！"});
  EXPECT_FALSE(List().Visible());
  EXPECT_TRUE(result.f_spbm.empty());
}

TEST_F(DemoDatabaseTest, TypedQuotesFindNothingAndBreakNothing) {
  // Each text carries quotes that would close a literal. None of them may match anything, open the
  // list or show a server error.
  Lookup(kGoodsByName, "' or ''='");
  Lookup(kGoodsByCode, "0' or '1'='1");
  Lookup(kGoodsByNumber, "1'");
  EXPECT_FALSE(List().Visible());
  EXPECT_TRUE(ui.Shown().empty()) << ui.ShownTexts()[0];
  // The name is stored with a real quote, written doubled in the setup SQL; typing the quote once
  // must find that one goods.
  Setup("update tbspda set f_spmc='O''Neil薯片' where f_spbm='01010002'");
  Lookup(kGoodsByName, "O'Neil");
  EXPECT_EQ(result.f_spbm, "01010002");
}

TEST_F(DemoDatabaseTest, SystemParametersOfAHeadOfficeAndOfAStore) {
  SysParamRecord record;
  record.employeeCode = demo::kHeadOfficeOperator;
  std::string error;
  // On failure, error carries the message, as the later call shows.
  ASSERT_TRUE(Dream().LoadSysParams(record, {0, 1, 3, 4, 13, 83, 89}, error)) << error;
  EXPECT_EQ(record.qyny, "202307");
  EXPECT_EQ(record.accountingYm, "202401");
  EXPECT_EQ(record.serverDate, "20240115");
  EXPECT_FALSE(record.employeeName.empty());
  EXPECT_EQ(record.dwlx, "01");
  EXPECT_EQ(record.dybm, "0000");
  EXPECT_EQ(record.hykxc, 2);
  EXPECT_FALSE(record.mdzdysj);

  // A new object after seeding the same file again with unit type "02".
  dream.reset();
  SeedDemoDatabase(Db(), DemoOptions{20, "02", "20240115"});
  // Names are found whatever their letter case.
  Setup("update tbSysMsg set f_Csmc='DWLX' where f_Csmc='dwlx'");
  ASSERT_TRUE(Dream().LoadSysParams(record, {0, 13, 89}, error)) << error;
  EXPECT_EQ(record.dwlx, "02");
  EXPECT_EQ(record.dybm, "0001");
  EXPECT_TRUE(record.mdzdysj);
  EXPECT_FALSE(record.mdzdyjj);

  // Without dybm the store's load fails and puts a message in error.
  Setup("delete from tbSysMsg where f_Csmc='dybm'");
  EXPECT_FALSE(Dream().LoadSysParams(record, {0, 13, 89}, error));
  EXPECT_EQ(error, "没有可利用的连锁编码及前台销售柜组编码！");
  // Unit type 10 needs no dybm, so the load succeeds and dybm comes back empty.
  Setup("update tbSysMsg set f_csz='10' where f_Csmc='DWLX'");
  EXPECT_TRUE(Dream().LoadSysParams(record, {0, 13, 89}, error)) << "unit type 10 does without";
  EXPECT_EQ(record.dybm, "");
}

TEST_F(DemoDatabaseTest, GoodsRightsByCodePrefixAndByClassification) {
  // Each case gives an employee, a goods code and whether the check must allow it; the notes name
  // the prefix or class right that decides.
  const struct {
    const char* employee;
    const char* goods;
    bool allowed;
  } cases[] = {
      {demo::kHeadOfficeOperator, "05010001", true},
      {demo::kPrefixOperator, "01020001", true},  // prefix 01
      {demo::kPrefixOperator, "02010001", true},  // prefix 0201
      {demo::kPrefixOperator, "02020001", false},
      {demo::kPrefixOperator, "03010001", false},
      {demo::kClassOperator, "01010001", true},   // class A101 under A1
      {demo::kClassOperator, "03010001", true},   // class A102 under A1
      {demo::kClassOperator, "04010001", false},  // class B101
      {demo::kPrefixOperator, "02' or '1'='1", false},
  };
  // The last case embeds quotes in the goods code; it must be refused and must not widen to every
  // goods.
  for (const auto& c : cases) {
    EXPECT_EQ(Dream().CheckGoodsRight(c.goods, c.employee), c.allowed)
        << c.employee << " " << c.goods;
  }
  // A new object after the rights table is dropped, so the check's query fails.
  dream.reset();
  Setup("drop table tbZyfgsp");
  EXPECT_FALSE(Dream().CheckGoodsRight("01010001", demo::kHeadOfficeOperator))
      << "a failing check refuses";
  EXPECT_TRUE(ui.Shown().empty());
}

}  // namespace
}  // namespace zid::test
