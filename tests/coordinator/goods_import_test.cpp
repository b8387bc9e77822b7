// Import of goods by goods number or goods code (CallProc2 16).

#include <gtest/gtest.h>

#include "bill_fixture.h"

namespace zid::test {
namespace {

// GoodsImportTest builds ImportGoods requests on the bill fixture's array. Each test passes a
// tab-separated first argument whose middle field names the key column, sphh or spbm, and reads
// the answer back from the same array.
class GoodsImportTest : public BillTest {
 protected:
  // Request puts one goods row in the goods slot for each key and one department line for each
  // (kind, code) pair. Calling it with no keys or no pairs still yields packets, just with zero
  // rows.
  static Variant Request(const std::vector<std::string>& keys, bool byNumber,
                         const std::vector<std::pair<int, std::string>>& depts) {
    PacketBuilder lines({{"f_spbm", FieldType::Text, 20},
                         {"f_sphh", FieldType::Text, 20},
                         {"f_jgfs", FieldType::Integer, 0}});
    for (const std::string& k : keys) {
      lines.AddRow();
      // The key lands in f_sphh (column 1) when importing by number and in f_spbm (column 0)
      // otherwise. The other column is blanked, so the server must fill it. For example,
      // Request({"100014"}, true, …) sends f_spbm "" and f_sphh "100014".
      lines.SetText(byNumber ? 1 : 0, k);
      lines.SetText(byNumber ? 0 : 1, "");
      lines.SetInt(2, -1);
    }
    PacketBuilder d({{"f_djlx", FieldType::Integer, 0},
                     {"f_spbm", FieldType::Text, 20},
                     {"f_bmlx", FieldType::Integer, 0},
                     {"f_bmbm", FieldType::Text, 20},
                     {"f_flbm", FieldType::Text, 20}});
    // Each pair becomes a line with kind in f_bmlx and code in f_bmbm. f_djlx is 0, and f_spbm and
    // f_flbm are "0"; the server replaces these.
    for (const auto& [kind, code] : depts) {
      d.AddRow();
      d.SetInt(0, 0);
      d.SetText(1, "0");
      d.SetInt(2, kind);
      d.SetText(3, code);
      d.SetText(4, "0");
    }
    // The two built packets replace the goods and department-line slots of the fixture's bill
    // array. Every other slot keeps what MakeBillArray put there.
    Variant a = bill::MakeBillArray();
    a[bill::kGoodsSlot] = lines.Build();
    a[bill::kDeptLineSlot] = d.Build();
    return a;
  }
};
ZID_ON_BOTH_BACKENDS(GoodsImportTest);

// The goods come back in request order, not code order: 100014 resolves to 01010002 and stays
// ahead of 100001. The department lines are the goods crossed with the departments, grouped by
// goods.
TEST_P(GoodsImportTest, ByGoodsNumberInFileOrder) {
  Variant d1(std::string("3\tsphh\t8002")),
      d2 = Request({"100014", "100001"}, true, {{1, "0002"}, {1, "1004"}, {0, "0101"}});
  ASSERT_TRUE(Proc2(CallProc2Code::ImportGoods, d1, d2)) << Messages(d1);
  EXPECT_EQ(Column(*d2[bill::kGoodsSlot].Packet(), "f_spbm"),
            (std::vector<std::string>{"01010002", "01010001"}));
  const DataPacket& l = *d2[bill::kDeptLineSlot].Packet();
  // 2 goods × 3 departments = 6 lines.
  EXPECT_EQ(l.RowCount(), 6u);
  EXPECT_EQ(Column(l, "f_sphh"),
            (std::vector<std::string>{"100014", "100014", "100014", "100001", "100001", "100001"}));
  // the departments are filed under their category of the operator's range
  EXPECT_EQ(Column(l, "f_flbm")[0], "0101");
  // Department 1004 sits in a different category from 0002 and 0101, while the first and third
  // lines share 0101.
  EXPECT_EQ(Column(l, "f_flbm")[1], "0201");
  EXPECT_EQ(Column(l, "f_flbm")[2], "0101");
  EXPECT_EQ(Column(l, "f_bmmc")[2], "华东区门店");
  // Importing also fills the barcode slot.
  EXPECT_NE(d2[bill::kBarcodeSlot].Packet()->RowCount(), 0u);
}

// A department outside the category tree gets the fixed category text checked below.
TEST_P(GoodsImportTest, ByGoodsCode) {
  Variant d1(std::string("3\tspbm\t8001")), d2 = Request({"02010001"}, false, {{1, "0901"}});
  ASSERT_TRUE(Proc2(CallProc2Code::ImportGoods, d1, d2)) << Messages(d1);
  EXPECT_EQ(Column(*d2[bill::kDeptLineSlot].Packet(), "f_flbm"),
            (std::vector<std::string>{"其它"}));
}

// All unknown keys of one request are collected into a single refusal, in request order, instead
// of stopping at the first.
TEST_P(GoodsImportTest, UnknownKeysFailTheWholeRequestNamingThem) {
  EXPECT_EQ(Refused2(CallProc2Code::ImportGoods, "3\tsphh\t8001",
                     Request({"100001", "999998", "999999"}, true, {{1, "0001"}})),
            "商品货号 999998, 999999 不存在，不能导入！");
  EXPECT_EQ(Refused2(CallProc2Code::ImportGoods, "3\tspbm\t8001",
                     Request({"0101000X"}, false, {{1, "0001"}})),
            "商品编码 0101000X 不存在，不能导入！");
  // This gives 01010002 the same goods number as 01010001, so 100001 matches two goods and is
  // refused as ambiguous.
  ExecuteSetupSql(Db(), "update tbspda set f_sphh='100001' where f_spbm='01010002'");
  EXPECT_EQ(Refused2(CallProc2Code::ImportGoods, "3\tsphh\t8001",
                     Request({"100001"}, true, {{1, "0001"}})),
            "商品货号 100001 对应多个商品，不能导入！");
  EXPECT_EQ(Refused2(CallProc2Code::ImportGoods, "3\tname\t8001",
                     Request({"100001"}, true, {{1, "0001"}})),
            "导入关键字 'name' 不合法");
  // An empty department list is refused even though the goods number is valid.
  EXPECT_EQ(Refused2(CallProc2Code::ImportGoods, "3\tsphh\t8001", Request({"100001"}, true, {})),
            "请先选择部门!");
}

// An empty key list succeeds. Both slots still hold packets, so Packet() can be dereferenced, and
// each packet has zero rows.
TEST_P(GoodsImportTest, AnEmptyImportAnswersEmptyPackets) {
  Variant d1(std::string("3\tsphh\t8001")), d2 = Request({}, true, {{1, "0001"}});
  ASSERT_TRUE(Proc2(CallProc2Code::ImportGoods, d1, d2)) << Messages(d1);
  EXPECT_EQ(d2[bill::kGoodsSlot].Packet()->RowCount(), 0u);
  EXPECT_EQ(d2[bill::kDeptLineSlot].Packet()->RowCount(), 0u);
}

}  // namespace
}  // namespace zid::test
