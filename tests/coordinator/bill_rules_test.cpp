// The rules the server holds a bill to by itself: crafted bill arrays sent straight to the
// services, as a client that skips the window would send them.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "bill_fixture.h"

namespace zid::test {
namespace {

// A copy of `p` with one cell of its last row replaced.
PacketPtr WithCell(const DataPacket& p, std::string_view field, const Variant& v) {
  // The copy keeps every row and field in order, so the packet comes back unchanged except for the
  // one cell written after the loop.
  PacketBuilder b(p.Fields());
  for (size_t r = 0; r < p.RowCount(); ++r) {
    b.AddRow();
    for (int f = 0; f < p.FieldCount(); ++f) b.Set(f, p.Value(r, f));
  }
  // Set writes into the row most recently added, so after the copy loop only the last row changes;
  // on the one-row packets these tests build, that is the only row.
  b.Set(p.FieldIndex(field), v);
  return b.Build();
}

// A copy of `p` with a column `field` added, holding `v` in every row.
PacketPtr WithColumn(const DataPacket& p, const FieldDef& field, const Variant& v) {
  // The new field goes after the existing ones, so the copied values keep their indices 0 to
  // FieldCount()-1.
  std::vector<FieldDef> fields = p.Fields();
  fields.push_back(field);
  PacketBuilder b(fields);
  for (size_t r = 0; r < p.RowCount(); ++r) {
    b.AddRow();
    for (int f = 0; f < p.FieldCount(); ++f) b.Set(f, p.Value(r, f));
    // p.FieldCount() is the index of the appended field, because the original fields come first.
    b.Set(p.FieldCount(), v);
  }
  return b.Build();
}

class BillRulesTest : public BillTest {
 protected:
  // Returns the smallest goods code with f_mj=1 that begins with `prefix`; the prefix is pasted
  // into the SQL text, and callers check the result against "<no row>" before using it.
  std::string FirstGoods(const std::string& prefix) {
    return Scalar("select min(f_spbm) from tbspda where f_mj=1 and f_spbm like '" + prefix + "%'");
  }
  // Sends a new-bill request for month 202401 and type 3 that must be refused, and returns the
  // server's messages (a test failure is added if the bill is stored).
  std::string Store(const Variant& bill) {
    return Refused2(CallProc2Code::StoreNewBill, "202401\t3", bill);
  }
};
ZID_ON_BOTH_BACKENDS(BillRulesTest);

TEST_P(BillRulesTest, LinesMustHaveValidTimesDatesModesAndAmounts) {
  const std::string g = "01010001";
  struct Case {
    TestLine line;
    // Used for values a TestLine cannot carry: a negative quantity, a text "1e309" that overflows
    // a double, and an infinite price.
    const char* field;  // a cell replaced after the line is built, or nullptr
    Variant value;
    std::string message;
  };
  // Worked span limits: for a start of 20240115 the last allowed end is 20240331, so 20240401 is
  // refused; for 20241130 it is 20250131, so 20250201 is refused.
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {{g, "0001", 1, 3, "2460", "0100"}, nullptr, {}, "起止时间不合法"},
      {{g, "0001", 1, 3, "930", "2200"}, nullptr, {}, "起止时间不合法"},
      {{g, "0001", 1, 3, "0800", ""}, nullptr, {}, "起止时间不合法"},
      {{g, "0001", 1, 3, "0800", "2200", "20240230", "20240301"}, nullptr, {}, "起止日期不合法"},
      {{g, "0001", 1, 3, "0800", "2200", "2024011", "20240301"}, nullptr, {}, "起止日期不合法"},
      {{g, "0001", 1, 3, "0800", "2200", "20240120", "20240119"},
       nullptr,
       {},
       "起始日期大于结束日期"},
      // the start month and the two after it, to the last day of the second
      {{g, "0001", 1, 3, "0800", "2200", "20240115", "20240401"},
       nullptr,
       {},
       "特价期跨度不能大于3个月"},
      {{g, "0001", 1, 3, "0800", "2200", "20241130", "20250201"},
       nullptr,
       {},
       "特价期跨度不能大于3个月"},
      {{g, "0001", 1, 3, "0800", "2200", "20240115", "20240131", 2},
       nullptr,
       {},
       "价格方式 2 不合法（只能是 0 定价或 1 折扣率）"},
      {{g, "0001", 1, -3}, nullptr, {}, "限时限量价格不能为负数"},
      {{g, "0001"}, "f_xlsl", Variant(-5.0), "限量数量不能为负数"},
      {{g, "0001"}, "f_xlsl", Variant("1e309"), "限量数量不是有效的数字"},
      {{g, "0001"}, "f_xsxl_xsdj", Variant(inf), "限时限量价格不是有效的数字"},
  };
  // Every case starts from a freshly built bill, so one case's change never leaks into the next.
  for (const Case& c : cases) {
    Variant bill = BillArray("8001", {g}, {c.line});
    if (c.field)
      bill[bill::kDeptLineSlot] = WithCell(*bill[bill::kDeptLineSlot].Packet(), c.field, c.value);
    // The streamed fields name the failing case, since several cases share one message.
    EXPECT_EQ(Store(bill), "第 1 行（01010001/0001）的" + c.message + "，不能保存！")
        << c.line.start << " " << c.line.from << " " << (c.field ? c.field : "");
  }
  // The edges that pass, and nothing of the refused ones was stored.
  EXPECT_FALSE(
      StoreNew(BillArray("8001", {g}, {{g, "0001", 1, 0, "2200", "0200", "20241130", "20250131"}}))
          .empty());
  // The demo database holds five bills, so a count of six means only the passing edge bill was
  // added. That bill runs across midnight (2200 to 0200) and ends on the last allowed day across
  // the year boundary.
  EXPECT_EQ(Scalar("select count(*) from tb202401_spdj_zb"), "6");
}

// Each case mutates a well-formed one-line bill through `change`, and the whole message is
// compared. Some refusals carry the ", cannot be saved" suffix and the non-packet slot 6 text does
// not.
TEST_P(BillRulesTest, BillsNoWindowCouldMakeAreRefused) {
  const std::string g = "01010001", h = "01010002";
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::string line = "第 1 行（01010001/0001）";
  struct Case {
    const char* what;
    std::function<void(Variant&)> change;
    std::string message;
  };
  // Gives the department-line packet of the bill being changed, so each lambda edits the bill it
  // receives.
  auto lines = [](Variant& b) -> PacketPtr { return b[bill::kDeptLineSlot].Packet(); };
  const Case cases[] = {
      // executed as a price of 0: goods sold for nothing
      {"no limited price",
       [&](Variant& b) { b[bill::kDeptLineSlot] = WithCell(*lines(b), "f_xsxl_xsdj", Variant()); },
       line + "缺少限时限量价格，不能保存！"},
      {"no price mode",
       [&](Variant& b) { b[bill::kDeptLineSlot] = WithCell(*lines(b), "f_jgfs", Variant()); },
       line + "缺少价格方式，不能保存！"},
      {"sale price NaN",
       [&](Variant& b) {
         // Adds a float sale-price column holding NaN, a column the built bill does not carry.
         b[bill::kDeptLineSlot] =
             WithColumn(*lines(b), {"f_xsdj", FieldType::Float, 0}, Variant(nan));
       },
       line + "的售价不是有效的数字，不能保存！"},
      {"member price infinite",
       [&](Variant& b) {
         // As text, "-1e309" is beyond the double range, so it cannot become a finite member
         // price.
         b[bill::kDeptLineSlot] =
             WithColumn(*lines(b), {"f_hyj", FieldType::Text, 20}, Variant("-1e309"));
       },
       line + "的会员价不是有效的数字，不能保存！"},
      {"a line of goods the bill lacks",
       [&](Variant& b) { b[bill::kDeptLineSlot] = WithCell(*lines(b), "f_spbm", Variant(h)); },
       "定价明细第 1 行（01010002/0001）的商品 01010002 不在单据的商品中，不能保存！"},
      {"two lines of one goods, department and start",
       [&](Variant& b) {
         // Both lines share goods, department and the default start time. They differ only in mode
         // and price, which does not make them distinct.
         b[bill::kDeptLineSlot] = LinesPacket({{g, "0001"}, {g, "0001", 1, 5}});
       },
       "定价明细第 2 行（01010001/0001）与第 1 行是同一商品 01010001、同一部门、同一起始时间，"
       "不能保存！"},
      {"slot 6 no packet", [&](Variant& b) { b[bill::kDeptLineSlot] = Variant("x"); },
       "单据数组第 6 项不是数据包"},
      {"slot 6 missing", [&](Variant& b) { b[bill::kDeptLineSlot] = Variant(); },
       "单据数组第 6 项不是数据包，不能保存！"},
      {"two header rows",
       [&](Variant& b) {
         // Builds a header packet holding two copies of the original row 0.
         const PacketPtr head = b[bill::kHeaderSlot].Packet();
         PacketBuilder two(head->Fields());
         for (int n = 0; n < 2; ++n) {
           two.AddRow();
           for (int f = 0; f < head->FieldCount(); ++f) two.Set(f, head->Value(0, f));
         }
         b[bill::kHeaderSlot] = two.Build();
       },
       "单据表头有 2 行（只能有一行），不能保存！"},
      {"header date",
       [&](Variant& b) {
         // February 30 is not a date.
         b[bill::kHeaderSlot] =
             WithCell(*b[bill::kHeaderSlot].Packet(), "f_zdrq", Variant("20240230"));
       },
       "单据表头的制单日期 20240230 不是有效的日期，不能保存！"},
      // stored whole in a text(20) column and read back cut
      {"text past its column",
       [&](Variant& b) {
         // The length is reported in bytes against the column's 20.
         b[bill::kHeaderSlot] =
             WithCell(*b[bill::kHeaderSlot].Packet(), "f_zdrmc", Variant(std::string(100000, 'x')));
       },
       "单据第 0 项第 1 行的 f_zdrmc 长 100000 字节，超过了 20 字节，不能保存！"},
      {"goods name past its column",
       [&](Variant& b) {
         // The expected 61 bytes for 53 letters plus four Chinese characters means each character
         // counts two bytes in the measure the server uses.
         b[bill::kGoodsSlot] = WithCell(*b[bill::kGoodsSlot].Packet(), "f_spmc",
                                        Variant(std::string(53, 'x') + "限时限量"));
       },
       "单据第 1 项第 1 行的 f_spmc 长 61 字节，超过了 60 字节，不能保存！"},
  };
  // Each case starts from the same one-line bill for 8001.
  for (const Case& c : cases) {
    Variant bill = BillArray("8001", {g}, {{g, "0001"}});
    c.change(bill);
    EXPECT_EQ(Store(bill), c.message) << c.what;
  }
  // Still the demo's five bills: no refused case left a header behind.
  EXPECT_EQ(Scalar("select count(*) from tb202401_spdj_zb"), "5");
  // Lines of one goods and department that start at other moments pass.
  EXPECT_FALSE(StoreNew(BillArray("8001", {g},
                                  {{g, "0001"},
                                   {g, "0001", 1, 2, "2300", "0100"},
                                   {g, "0001", 1, 3, "0800", "2200", "20240201", "20240210"}}))
                   .empty());
}

// The price is nulled straight in the table, past the store-time checks, so only the execute-time
// check can catch it.
TEST_P(BillRulesTest, ALineThatReachedTheTablesWithoutAPriceIsNotExecuted) {
  const std::string number = StoreNew(BillArray("8001", {"01010001"}, {{"01010001", "0001"}}));
  ExecuteSetupSql(Db(),
                  "update tb202401_spdj_lsdzb set f_xsxl_xsdj=null where f_djh='" + number + "'");
  // The request carries the same fields as Execute's request (type, month, date, operator, name,
  // number), separated by literal tab characters.
  EXPECT_EQ(
      Refused2(CallProc2Code::ExecuteBill, "3	202401	20240115	8001	8001	" + number),
      "第 1 行（01010001/0001）缺少限时限量价格，不能执行！");
  // No row in tbxsxljg means nothing of the bill was executed.
  EXPECT_EQ(Scalar("select count(*) from tbxsxljg where f_djh='" + number + "'"), "0");
}

// The goods code 0101 is a category. The line with TestLine's defaults is refused, and the same
// line switched to mode 1 with rate 90 is stored.
TEST_P(BillRulesTest, AGoodsCategoryIsPricedByDiscountRateOnly) {
  const TestLine fixed{"0101", "0001"};
  TestLine discount = fixed;
  discount.mode = 1;
  discount.price = 90;
  EXPECT_EQ(Store(BillArray("8001", {"0101"}, {fixed})),
            "第 1 行（0101/0001）对商品大类定价，价格方式只能是折扣率方式，不能保存！");
  EXPECT_FALSE(StoreNew(BillArray("8001", {"0101"}, {discount})).empty());
}

TEST_P(BillRulesTest, GoodsOutsideTheMakersGoodsRightsAreRefused) {
  // 8002 holds goods-code prefixes 01 and 0201; 8003 the classification A1.
  const std::string byPrefix = FirstGoods("03"), byClass = FirstGoods("05");
  // Both guards stop the test before a missing goods code is pasted into the bills and messages
  // below.
  ASSERT_NE(byPrefix, "<no row>");
  ASSERT_NE(byClass, "<no row>");
  EXPECT_EQ(
      Store(BillArray("8002", {"01010001", byPrefix}, {{"01010001", "0001"}, {byPrefix, "0001"}})),
      "第 2 行商品 " + byPrefix + " 不在 8002 的商品分管范围内，不能保存！");
  EXPECT_EQ(Store(BillArray("8003", {byClass}, {{byClass, "1001"}})),
            "第 1 行商品 " + byClass + " 不在 8003 的商品分管范围内，不能保存！");
  // A goods named only by a department line counts as well (and is no goods of the bill).
  EXPECT_EQ(Store(BillArray("8002", {"01010001"}, {{"01010001", "0001"}, {byPrefix, "0001"}})),
            "定价明细第 2 行商品 " + byPrefix +
                " 不在 8002 的商品分管范围内，不能保存！\n定价明细第 2 行（" + byPrefix +
                "/0001）的商品 " + byPrefix + " 不在单据的商品中，不能保存！");
  // Storing these shows that rights are checked per goods, not for the maker as a whole.
  const std::string allowed = FirstGoods("0201"), inClass = FirstGoods("0202");
  EXPECT_FALSE(StoreNew(BillArray("8002", {allowed}, {{allowed, "0001"}})).empty());
  EXPECT_FALSE(StoreNew(BillArray("8003", {inClass}, {{inClass, "1001"}})).empty());
}

TEST_P(BillRulesTest, AStoresBillPricesOnlyGoodsTheStoreMayPrice) {
  // The reopened database is a store installation, where 8101 makes store bills.
  Reopen(DemoOptions{60, "02", kToday});
  // Store 0001 may price 01 but not 0103 (the longer prefix wins), 02 but not 0203.
  const std::string refused = FirstGoods("0103");
  EXPECT_EQ(Store(BillArray("8101", {refused}, {{refused, "0001"}})),
            "第 1 行商品 " + refused + " 不是门店 0001 可调价的商品，不能保存！");
  EXPECT_FALSE(StoreNew(BillArray("8101", {"01010001"}, {{"01010001", "0001"}})).empty());
}

// Each variant copies the base bill and alters one cell, so each refusal comes from that cell
// alone.
TEST_P(BillRulesTest, KeyFieldsRefuseTabsAndLineBreaks) {
  // A bill number "0000000009<TAB>3<TAB>8009" would shift the fields of every request built
  // from it.
  Variant bill = BillArray("8001", {"01010001"}, {{"01010001", "0001"}});
  Variant header = bill;
  header[bill::kHeaderSlot] =
      WithCell(*bill[bill::kHeaderSlot].Packet(), "f_djh", Variant("0000000009\t3\t8009"));
  // Slots are counted from 0 and rows from 1 in the message: slot 0 is the header.
  EXPECT_EQ(Store(header), "单据第 0 项第 1 行的 f_djh 含有制表符或换行符，不能保存！");
  Variant lines = bill;
  // A carriage return and line feed in a department code are refused like a tab.
  lines[bill::kDeptLineSlot] =
      WithCell(*bill[bill::kDeptLineSlot].Packet(), "f_bmbm", Variant("0001\r\n"));
  EXPECT_EQ(Store(lines), "单据第 6 项第 1 行的 f_bmbm 含有制表符或换行符，不能保存！");
  Variant goods = bill;
  goods[bill::kBarcodeSlot] =
      WithCell(*bill[bill::kBarcodeSlot].Packet(), "f_sptm", Variant("69\t01"));
  EXPECT_EQ(Store(goods), "单据第 2 项第 1 行的 f_sptm 含有制表符或换行符，不能保存！");
  // A name or a note is no key: it keeps its TAB.
  Variant named = bill;
  // f_djbz is stored and read back with its tab and newline intact.
  named[bill::kGoodsSlot] =
      WithCell(*bill[bill::kGoodsSlot].Packet(), "f_djbz", Variant("甲\t乙\n丙"));
  const std::string number = StoreNew(named);
  EXPECT_EQ(Scalar("select f_djbz from tb202401_spdj_sp where f_djh='" + number + "'"),
            "甲\t乙\n丙");
}

// Each case corrupts the stored tables directly, expects execution to fail with the rule's
// message, then restores the values.
TEST_P(BillRulesTest, ExecutingHoldsTheStoredBillToTheRulesAgain) {
  const std::string no = StoreNew(BillArray("8001", {"01010001"}, {{"01010001", "0001"}}));
  const struct {
    const char* sql;
    const char* message;
  } cases[] = {
      {"update tb202401_spdj_lsdzb set f_jgfs=7",
       "第 1 行（01010001/0001）的价格方式 7 不合法（只能是 0 定价或 1 折扣率），不能执行！"},
      {"update tb202401_spdj_lsdzb set f_jsrq='20240501'",
       "第 1 行（01010001/0001）的特价期跨度不能大于3个月，不能执行！"},
      {"update tb202401_spdj_lsdzb set f_tgj=-1",
       "第 1 行（01010001/0001）的特供价不能为负数，不能执行！"},
      {"insert into tbZyfgsp(f_zybm, f_id, f_spbm) values('8001', 0, '02')",
       "第 1 行商品 01010001 不在 8001 的商品分管范围内，不能执行！"},
  };
  for (const auto& c : cases) {
    // The update statements have no where clause, so they change every line in the month's lines
    // table.
    ExecuteSetupSql(Db(), c.sql);
    EXPECT_FALSE(Execute(no)) << c.sql;
    EXPECT_EQ(lastMessage_, c.message);
    // Removing 8001's goods-rights rows and resetting mode, special price and end date to 0, 0 and
    // 20240131 returns the bill to the state that executes at the end.
    ExecuteSetupSql(Db(), std::string("delete from tbZyfgsp where f_zybm='8001'; "
                                      "update tb202401_spdj_lsdzb set f_jgfs=0, f_tgj=0, "
                                      "f_jsrq='20240131' where f_djh='") +
                              no + "'");
  }
  // After all the restores the untouched bill executes and writes one row to tbxsxljg for its one
  // line.
  EXPECT_TRUE(Execute(no)) << lastMessage_;
  EXPECT_EQ(Scalar("select count(*) from tbxsxljg where f_djh='" + no + "'"), "1");
}

}  // namespace
}  // namespace zid::test
