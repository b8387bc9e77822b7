// Storing, replacing, loading and deleting whole bills (CallProc2 1, 2, 11, 3).

#include <gtest/gtest.h>

#include "bill_fixture.h"

namespace zid::test {
namespace {

class BillStoreTest : public BillTest {
 protected:
  // Counts one bill's rows in a month-202401 table named by suffix; for example, "lsdzb" reads
  // tb202401_spdj_lsdzb.
  std::string Count(const std::string& table, const std::string& no) {
    return Scalar("select count(*) from tb202401_spdj_" + table + " where f_djh='" + no + "'");
  }
};
ZID_ON_BOTH_BACKENDS(BillStoreTest);

TEST_P(BillStoreTest, AStoredBillLoadsBackWhole) {
  const Variant bill =
      BillArray("8002", {"01010001", "01020001"},
                {{"01010001", "0001", 1, 3.5, "0800", "1200"},
                 {"01010001", "0101", 0, 90, "0000", "2359", "20240115", "20240131", 1},
                 {"01020001", "1001", 1, 15.5}});
  const std::string no = StoreNew(bill);
  // The demo has five bills, so the next number in 202401 is 0000000006.
  ASSERT_EQ(no, "0000000006");
  std::string inRange;
  const Variant a = Load(no, "8002", &inRange);
  // "1" comes back because every department line is in 8002's range.
  EXPECT_EQ(inRange, "1");
  ASSERT_TRUE(a.IsArray());
  EXPECT_EQ(a.Array().HighBound(), 10);

  const DataPacket& h = *a[bill::kHeaderSlot].Packet();
  EXPECT_EQ(h.AsText(0, h.FieldIndex("f_djh")), no);
  EXPECT_EQ(h.AsText(0, h.FieldIndex("f_zdrbm")), "8002");
  EXPECT_EQ(h.AsText(0, h.FieldIndex("f_djbz")), "测试单据");
  EXPECT_EQ(h.AsText(0, h.FieldIndex("f_Lxbm")), "02");
  // The field keeps its mixed-case name f_Lxbm as stored.
  EXPECT_EQ(h.Fields()[static_cast<size_t>(h.FieldIndex("f_Lxbm"))].name, "f_Lxbm");
  EXPECT_EQ(h.AsText(0, h.FieldIndex("f_zxbz")), "0");
  EXPECT_EQ(h.AsText(0, h.FieldIndex("f_xh")), "0");

  const DataPacket& g = *a[bill::kGoodsSlot].Packet();
  EXPECT_EQ(Column(g, "f_spbm"), (std::vector<std::string>{"01010001", "01020001"}));
  EXPECT_EQ(Column(g, "f_djbz"), (std::vector<std::string>{"备注01010001", "备注01020001"}));
  EXPECT_EQ(Column(g, "f_csmc")[1], "金禾粮油集团");
  // FindField gives a negative index for an absent field: f_xpbz is not returned in the goods
  // packet, but f_jyqy is.
  EXPECT_LT(g.FindField("f_xpbz"), 0);
  EXPECT_GE(g.FindField("f_jyqy"), 0);

  const DataPacket& l = *a[bill::kDeptLineSlot].Packet();
  EXPECT_EQ(Column(l, "f_bmbm"), (std::vector<std::string>{"0001", "0101", "1001"}));
  // Numbers come back as text without trailing zeros, as 3.5 and 90.
  EXPECT_EQ(Column(l, "f_xsxl_xsdj"), (std::vector<std::string>{"3.5", "90", "15.5"}));
  EXPECT_EQ(Column(l, "f_jgfs"), (std::vector<std::string>{"0", "1", "0"}));
  // The third line gave no times, and its end time comes back as 2200.
  EXPECT_EQ(Column(l, "f_jssj"), (std::vector<std::string>{"1200", "2359", "2200"}));
  EXPECT_EQ(Column(*a[bill::kBarcodeSlot].Packet(), "f_sptm"),
            (std::vector<std::string>{"6901010001", "6901020001"}));
  // The supplier slot holds an empty packet, while each empty slot holds no value at all.
  EXPECT_EQ(a[bill::kSupplierSlot].Packet()->RowCount(), 0u);
  for (int empty : bill::kEmptySlots) EXPECT_TRUE(a[empty].IsEmpty());
}

TEST_P(BillStoreTest, ReplacingRewritesTheWholeBill) {
  const std::string no = StoreNew(
      BillArray("8001", {"01010001", "01020001"}, {{"01010001", "0001"}, {"01020001", "0002"}}));
  // A replace request names month, number and type. The maker travels in the bill array.
  Variant d1("202401\t" + no + "\t3"),
      d2 = BillArray("8001", {"01030001"}, {{"01030001", "0005", 1, 4.4}}, "改过的");
  ASSERT_TRUE(Proc2(CallProc2Code::ReplaceBill, d1, d2)) << Messages(d1);
  // One row in each table: the old two goods and lines were removed, not merged.
  EXPECT_EQ(Count("sp", no), "1");
  EXPECT_EQ(Count("lsdzb", no), "1");
  EXPECT_EQ(Count("tm", no), "1");
  EXPECT_EQ(Scalar("select f_djbz from tb202401_spdj_zb where f_djh='" + no + "'"), "改过的");
  EXPECT_EQ(Scalar("select f_spbm from tb202401_spdj_lsdzb where f_djh='" + no + "'"), "01030001");
}

TEST_P(BillStoreTest, ABillOutsideTheMakersRangeIsNotStored) {
  // 0005 belongs to 华南区门店, which 8002 does not hold; 01 itself neither
  const Variant bill = BillArray(
      "8002", {"01010001"}, {{"01010001", "0001"}, {"01010001", "0005"}, {"01010001", "01", 0}});
  // Both outside departments appear in one message, in the order of the lines.
  EXPECT_EQ(Refused2(CallProc2Code::StoreNewBill, "202401\t3", bill),
            "部门 0005, 01 不在 8002 的分管范围内，不能保存！");
  EXPECT_EQ(Scalar("select count(*) from tb202401_spdj_zb"), "5");
  // replacing a bill of 8002's with such lines is refused the same way, whatever maker is sent
  Variant lines = BillArray("8001", {"01010001"}, {{"01010001", "0005"}});
  // The check uses bill 0000000002's stored maker, 8002, not the 8001 sent in the array.
  EXPECT_EQ(Refused2(CallProc2Code::ReplaceBill, "202401\t0000000002\t3", lines),
            "部门 0005 不在 8002 的分管范围内，不能保存！");
  // Bill 0000000002 keeps its nine lines after the refusal.
  EXPECT_EQ(Count("lsdzb", "0000000002"), "9");
}

TEST_P(BillStoreTest, LoadingTellsWhetherEveryDepartmentIsTheOperators) {
  std::string inRange;
  // A single department outside the operator's range is enough to give "0".
  Load("0000000004", "8002", &inRange);  // 0005 is outside 8002's range
  EXPECT_EQ(inRange, "0");
  Load("0000000004", "8001", &inRange);
  EXPECT_EQ(inRange, "1");
  Load("0000000003", "8002", &inRange);  // a category line of his own
  EXPECT_EQ(inRange, "1");
}

TEST_P(BillStoreTest, RefusalsOfMissingExecutedAndMalformedBills) {
  struct Case {
    CallProc2Code code;
    std::string request;
    Variant data2;
    std::string message;
  };
  const Variant ok = BillArray("8001", {"01010001"}, {{"01010001", "0001"}});
  const Case cases[] = {
      {CallProc2Code::LoadBill, "202401\t0\t3\t8001", {}, "单据 0 不存在"},
      {CallProc2Code::LoadBill, "202311\t0000000001\t3\t8001", {}, "单据 0000000001 不存在"},
      {CallProc2Code::LoadBill, "202401\t0000000002\t3\t7777", {}, "职员 7777 不存在"},
      {CallProc2Code::LoadBill,
       "202401\t0000000002\t4\t8001",
       {},
       "单据 0000000002 不是类型 4 的单据"},
      {CallProc2Code::ReplaceBill, "202401\t0000000001\t3", ok,
       "单据 0000000001 已执行，不能保存！"},
      {CallProc2Code::ReplaceBill, "202401\t0000000099\t3", ok, "单据 0000000099 不存在"},
      {CallProc2Code::DeleteBill, "202401\t0000000001", {}, "单据 0000000001 已执行，不能删除！"},
      {CallProc2Code::StoreNewBill, "202401\t3", BillArray("8001", {}, {}), "空单据不能保存！"},
      {CallProc2Code::StoreNewBill, "202401\t3", BillArray("7777", {"01010001"}, {}),
       "职员 7777 不存在"},
      {CallProc2Code::StoreNewBill, "202401\t3", BillArray("8001", {"99999999"}, {}),
       "商品 99999999 不存在，不能保存！"},
      {CallProc2Code::StoreNewBill, "2024\t3", ok, "单据年月 '2024' 不合法"},
      {CallProc2Code::StoreNewBill, "202401\tx", ok, "单据类型 'x' 不合法"},
      {CallProc2Code::StoreNewBill, "202401\t3", Variant("not an array"), "单据数据应当是数组"},
  };
  // The request is streamed so a failing case can be told apart.
  for (const Case& c : cases)
    EXPECT_EQ(Refused2(c.code, c.request, c.data2), c.message) << c.request;
  EXPECT_EQ(Scalar("select count(*) from tb202401_spdj_zb"), "5");
}

TEST_P(BillStoreTest, AFailedStoreLeavesNothingBehind) {
  // The lines table refuses one line after the header and goods lines were written.
  ExecuteSetupSql(Db(),
                  Pick("create trigger no_0006 before insert on tb202401_spdj_lsdzb "
                       "when new.f_bmbm='0006' begin select raise(abort, '磁盘已满'); end",
                       "create function no_0006() returns trigger language plpgsql as $$ begin "
                       "if new.f_bmbm='0006' then raise exception '磁盘已满'; end if; return new; "
                       "end $$; create trigger no_0006 before insert on tb202401_spdj_lsdzb for "
                       "each row execute function no_0006()"));
  const Variant bill =
      BillArray("8001", {"01010001", "01020001"}, {{"01010001", "0001"}, {"01020001", "0006"}});
  // The database's error text reaches the caller's messages.
  EXPECT_NE(Refused2(CallProc2Code::StoreNewBill, "202401\t3", bill).find("磁盘已满"),
            std::string::npos);
  EXPECT_EQ(Scalar("select count(*) from tb202401_spdj_zb"), "5");
  // No header, goods, barcode or line rows survive for the number the failed store would have
  // used.
  EXPECT_EQ(Count("sp", "0000000006"), "0");
  EXPECT_EQ(Count("tm", "0000000006"), "0");
  EXPECT_EQ(Count("lsdzb", "0000000006"), "0");
  // the number was not used up either
  EXPECT_EQ(StoreNew(BillArray("8001", {"01010001"}, {{"01010001", "0001"}})), "0000000006");

  // a replace that fails keeps the old bill as it was
  Variant d1(std::string("202401\t0000000004\t3")), d2 = bill;
  // The replacement holds the 0006 line, so the trigger aborts it too.
  EXPECT_FALSE(Proc2(CallProc2Code::ReplaceBill, d1, d2));
  // Bill 0000000004's four lines and its note are unchanged.
  EXPECT_EQ(Count("lsdzb", "0000000004"), "4");
  EXPECT_EQ(Scalar("select f_djbz from tb202401_spdj_zb where f_djh='0000000004'"), "日化跨区特价");
}

TEST_P(BillStoreTest, ATextWhereANumberBelongsIsRefused) {
  Variant bill = BillArray("8001", {"01010001"}, {});
  // Every column is text, so the server itself must turn f_xsxl_xsdj into a number.
  PacketBuilder l({{"f_spbm", FieldType::Text, 20},
                   {"f_bmbm", FieldType::Text, 20},
                   {"f_xsxl_xsdj", FieldType::Text, 20},
                   {"f_qsrq", FieldType::Text, 8},
                   {"f_jsrq", FieldType::Text, 8},
                   {"f_qssj", FieldType::Text, 4},
                   {"f_jssj", FieldType::Text, 4},
                   {"f_jgfs", FieldType::Text, 4}});
  l.AddRow();
  const char* cells[] = {"01010001", "0001", "十块", "20240115", "20240120", "0800", "2000", "0"};
  // The eight cells fill the eight fields in order.
  for (int f = 0; f < 8; ++f) l.SetText(f, cells[f]);
  bill[bill::kDeptLineSlot] = l.Build();
  EXPECT_EQ(Refused2(CallProc2Code::StoreNewBill, "202401\t3", bill),
            "字段 f_xsxl_xsdj 的值 '十块' 不是数字");
  EXPECT_EQ(Scalar("select count(*) from tb202401_spdj_zb"), "5");
}

TEST_P(BillStoreTest, DeletingRemovesTheBillAndItsDetails) {
  Variant d1(std::string("202401\t0000000002")), d2;
  ASSERT_TRUE(Proc2(CallProc2Code::DeleteBill, d1, d2)) << Messages(d1);
  // All seven tables a bill spans are emptied for that number.
  for (const char* t : {"zb", "sp", "tm", "gys", "kb", "lsdzb", "sx"})
    EXPECT_EQ(Count(t, "0000000002"), "0") << t;
  EXPECT_EQ(Refused2(CallProc2Code::DeleteBill, "202401\t0000000002"), "单据 0000000002 不存在");
  // a bill whose lines left its maker's range cannot be deleted through it
  ExecuteSetupSql(Db(), "delete from tbzydjbm where f_zybm='8002' and f_bmflbm='0201'");
  EXPECT_EQ(Refused2(CallProc2Code::DeleteBill, "202401\t0000000003"),
            "部门 1001 不在 8002 的分管范围内，不能删除！");
}

}  // namespace
}  // namespace zid::test
