// The operator's pricing departments (CallProc 7) and the goods requests that follow from
// them (CallProc2 5, 12).

#include <gtest/gtest.h>

#include "bill_fixture.h"

namespace zid::test {
namespace {

class DeptRightsTest : public BillTest {
 protected:
  // Sends "0\t" plus the operator code to PricingDepartments; on failure it still returns an empty
  // packet, so Rows can run and the recorded failure carries the server's message.
  PacketPtr Tree(const std::string& op) {
    Variant d("0\t" + op);
    EXPECT_TRUE(Proc(CallProcCode::PricingDepartments, d)) << Messages(d);
    return d.IsPacket() ? d.Packet() : DataPacket::Empty({});
  }
  // Turns each row into one string, with f_jb and f_mj joined without a space. For example, "0
  // 0101 21 1 0001" is category 0101 at f_jb 2 with f_mj 1, then f_bmlx 1 and department 0001.
  // Category rows have an empty f_bmbm, so their string ends in a space.
  static std::vector<std::string> Rows(const DataPacket& p) {
    std::vector<std::string> out;
    for (size_t r = 0; r < p.RowCount(); ++r)
      out.push_back(
          p.AsText(r, p.FieldIndex("f_qt")) + " " + p.AsText(r, p.FieldIndex("f_bmflbm")) + " " +
          p.AsText(r, p.FieldIndex("f_jb")) + p.AsText(r, p.FieldIndex("f_mj")) + " " +
          p.AsText(r, p.FieldIndex("f_bmlx")) + " " + p.AsText(r, p.FieldIndex("f_bmbm")));
    return out;
  }
};
ZID_ON_BOTH_BACKENDS(DeptRightsTest);

TEST_P(DeptRightsTest, TreeRowsOpenEachCategoryOnceThenAddItsDepartments) {
  // Each category row comes once, before its departments. "03" is a level-1 row with f_mj 1 that
  // holds its departments directly. The one row with f_qt 1, which is 0901 held directly by "01",
  // comes after all the others.
  const std::vector<std::string> expected{
      "0 01 10 0 ",       "0 0101 21 0 ",      "0 0101 21 1 0001", "0 0101 21 1 0002",
      "0 0101 21 1 0003", "0 0101 21 1 0004",  "0 0102 21 0 ",     "0 0102 21 1 0005",
      "0 0102 21 1 0006", "0 02 10 0 ",        "0 0201 21 0 ",     "0 0201 21 1 1001",
      "0 0201 21 1 1004", "0 0202 21 0 ",      "0 0202 21 1 1002", "0 0202 21 1 1003",
      "0 03 11 0 ",       "0 03 11 1 2001",    "0 03 11 1 2002",   "0 99 10 0 ",
      "0 99999 21 0 ",    "0 99999 21 1 9999", "1 01 10 1 0901"};
  EXPECT_EQ(Rows(*Tree(demo::kHeadOfficeOperator)), expected);
}

TEST_P(DeptRightsTest, ARestrictedOperatorSeesTheAncestorsOfHisCategoriesOnly) {
  // Only 0101 and 0201 and their ancestors 01 and 02 appear, so 0102, 0202, 03 and 99 are left
  // out. Row 2 is department 0001, whose name is checked below.
  const std::vector<std::string> expected{
      "0 01 10 0 ",       "0 0101 21 0 ",     "0 0101 21 1 0001", "0 0101 21 1 0002",
      "0 0101 21 1 0003", "0 0101 21 1 0004", "0 02 10 0 ",       "0 0201 21 0 ",
      "0 0201 21 1 1001", "0 0201 21 1 1004"};
  const PacketPtr p = Tree(demo::kPrefixOperator);
  EXPECT_EQ(Rows(*p), expected);
  EXPECT_EQ(p->AsText(2, p->FieldIndex("f_bmmc")), "人民路店");
  EXPECT_EQ(p->AsText(0, p->FieldIndex("f_bmflmc")), "直营门店");
}

TEST_P(DeptRightsTest, NoRightsGiveAnEmptyPacketAndUnknownEmployeesAreRefused) {
  // With no rights the packet still has its fields, so the caller gets the columns and zero rows
  // rather than a refusal.
  const PacketPtr none = Tree("8009");
  EXPECT_EQ(none->RowCount(), 0u);
  EXPECT_GE(none->FindField("f_bmflbm"), 0);
  Variant unknown(std::string("0\t7777"));
  EXPECT_FALSE(Proc(CallProcCode::PricingDepartments, unknown));
  EXPECT_EQ(Messages(unknown), "职员 7777 不存在");
}

// Builds one request row per (f_bmlx, code, f_flbm), always with f_djlx 3 and the same goods code.
// f_bmlx 1 names a department and 0 names a category, as in the tree rows.
PacketPtr DeptRequest(const std::string& goods,
                      const std::vector<std::tuple<int, std::string, std::string>>& depts) {
  PacketBuilder b({{"f_djlx", FieldType::Integer, 0},
                   {"f_spbm", FieldType::Text, 20},
                   {"f_bmlx", FieldType::Integer, 0},
                   {"f_bmbm", FieldType::Text, 20},
                   {"f_flbm", FieldType::Text, 20}});
  for (const auto& [kind, code, category] : depts) {
    b.AddRow();
    b.SetInt(0, 3);
    b.SetText(1, goods);
    b.SetInt(2, kind);
    b.SetText(3, code);
    b.SetText(4, category);
  }
  return b.Build();
}

TEST_P(DeptRightsTest, GoodsRequestGivesOneLinePerRequestedDepartmentInOrder) {
  Variant d1(DeptRequest(
      "01010001",
      {{1, "0003", "0101"}, {0, "0102", "0102"}, {1, "2001", "03"}, {1, "0001", "0101"}}));
  Variant d2;
  // The reply is an array with bounds 0 to 10, and slots 0, 5, 7, 8 and 9 are left empty.
  ASSERT_TRUE(Proc2(CallProc2Code::GoodsForDepartments, d1, d2)) << Messages(d1);
  ASSERT_TRUE(d2.IsArray());
  EXPECT_EQ(d2.Array().lowBound, 0);
  EXPECT_EQ(d2.Array().HighBound(), 10);
  for (int empty : {0, 5, 7, 8, 9}) EXPECT_TRUE(d2[empty].IsEmpty()) << empty;

  const DataPacket& goods = *d2[bill::kGoodsSlot].Packet();
  ASSERT_EQ(goods.RowCount(), 1u);
  EXPECT_EQ(goods.AsText(0, goods.FieldIndex("f_spmc")), "乐口原味薯片");
  EXPECT_EQ(goods.AsText(0, goods.FieldIndex("f_csmc")), "上海乐口食品有限公司");
  EXPECT_EQ(goods.AsText(0, goods.FieldIndex("f_jyqy")), "0");
  EXPECT_LT(goods.FindField("f_xpbz"), 0);
  EXPECT_EQ(d2[bill::kBarcodeSlot].Packet()->RowCount(), 2u);   // unit and case barcodes
  EXPECT_EQ(d2[bill::kSupplierSlot].Packet()->RowCount(), 2u);  // two suppliers
  EXPECT_EQ(d2[bill::kSupplierSlot].Packet()->AsText(
                0, d2[bill::kSupplierSlot].Packet()->FieldIndex("f_gysmc")),
            "华东食品批发有限公司");
  EXPECT_EQ(d2[bill::kAttributeSlot].Packet()->AsText(
                0, d2[bill::kAttributeSlot].Packet()->FieldIndex("f_sxmc")),
            "新品");

  const DataPacket& l = *d2[bill::kDeptLineSlot].Packet();
  // Lines keep the request's order, not code order, and f_plxh numbers them 1 to 4. The category
  // 0102 gets one line of its own, with f_bmlx 0.
  EXPECT_EQ(Column(l, "f_bmbm"), (std::vector<std::string>{"0003", "0102", "2001", "0001"}));
  EXPECT_EQ(Column(l, "f_plxh"), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(Column(l, "f_bmmc"),
            (std::vector<std::string>{"中山路店", "华南区门店", "中心仓库", "人民路店"}));
  EXPECT_EQ(Column(l, "f_bmlx"), (std::vector<std::string>{"1", "0", "1", "1"}));
  EXPECT_EQ(Column(l, "f_flbm"), (std::vector<std::string>{"0101", "0102", "03", "0101"}));
  EXPECT_EQ(Column(l, "f_sphh"), std::vector<std::string>(4, "100001"));
  // a warehouse has no prices of its own: the archive's; stores keep theirs
  EXPECT_EQ(Column(l, "f_xsdj"), std::vector<std::string>(4, "3.9"));
  // The category line has no business state of its own, so its code is empty.
  EXPECT_EQ(Column(l, "f_jyztbm"), (std::vector<std::string>{"02", "", "01", "01"}));
  EXPECT_EQ(Column(l, "f_jyztmc")[0], "暂停进货");
  // previous values: the executed demo bill's price for 0003 and 0001; nothing for the others
  EXPECT_EQ(Column(l, "f_xsxl_xsdj"), (std::vector<std::string>{"3.1", "0", "0", "3.1"}));
  EXPECT_EQ(Column(l, "f_yxljg"), Column(l, "f_xsxl_xsdj"));
  // Only 0001 has the 2200 to 0200 time window, which crosses midnight. Lines with a previous
  // price (0003, 0001) have f_xc 2 and f_qsrq 20240110, while the others have -1 and an empty
  // date.
  EXPECT_EQ(Column(l, "f_qssj"), (std::vector<std::string>{"0000", "0000", "0000", "2200"}));
  EXPECT_EQ(Column(l, "f_jssj"), (std::vector<std::string>{"2359", "2359", "2359", "0200"}));
  EXPECT_EQ(Column(l, "f_xc"), (std::vector<std::string>{"2", "-1", "-1", "2"}));
  EXPECT_EQ(Column(l, "f_qsrq"), (std::vector<std::string>{"20240110", "", "", "20240110"}));
  EXPECT_EQ(Column(l, "f_sl"), std::vector<std::string>(4, "13"));
}

TEST_P(DeptRightsTest, GoodsRequestRefusesUnknownDepartments) {
  // The known 0001 is accepted, and both unknown codes (department 7777 and category 88) are named
  // together in one message, in request order.
  Variant d1(DeptRequest("01010001", {{1, "0001", "0101"}, {1, "7777", "0101"}, {0, "88", "88"}}));
  Variant d2;
  EXPECT_FALSE(Proc2(CallProc2Code::GoodsForDepartments, d1, d2));
  EXPECT_EQ(Messages(d1), "部门或部门分类 7777, 88 不存在");
}

TEST_P(DeptRightsTest, WithoutChosenDepartmentsEveryDepartmentOfTheRange) {
  // GoodsForRange takes "goods\t3\toperator" instead of a packet. For 8002 it gives the six
  // departments under 0101 and 0201, grouped by category.
  Variant d1(std::string("01010001\t3\t8002")), d2;
  ASSERT_TRUE(Proc2(CallProc2Code::GoodsForRange, d1, d2)) << Messages(d1);
  const DataPacket& l = *d2[bill::kDeptLineSlot].Packet();
  EXPECT_EQ(Column(l, "f_bmbm"),
            (std::vector<std::string>{"0001", "0002", "0003", "0004", "1001", "1004"}));
  EXPECT_EQ(Column(l, "f_flbm"),
            (std::vector<std::string>{"0101", "0101", "0101", "0101", "0201", "0201"}));
  // the head office's range also has the department "01" holds directly, under "其它"
  Variant h1(std::string("01010001\t3\t8001")), h2;
  ASSERT_TRUE(Proc2(CallProc2Code::GoodsForRange, h1, h2));
  const auto depts = Column(*h2[bill::kDeptLineSlot].Packet(), "f_bmbm");
  EXPECT_EQ(depts.back(), "0901");
  EXPECT_EQ(Column(*h2[bill::kDeptLineSlot].Packet(), "f_flbm").back(), "其它");

  // An unknown goods code refuses the whole call, with a message naming the code.
  Variant g1(std::string("99999999\t3\t8002")), g2;
  EXPECT_FALSE(Proc2(CallProc2Code::GoodsForRange, g1, g2));
  EXPECT_EQ(Messages(g1), "商品 99999999 不存在");
}

}  // namespace
}  // namespace zid::test
