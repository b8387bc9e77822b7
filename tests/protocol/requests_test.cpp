// Request texts: what the window sends is what the server reads back, and a short request
// is refused naming the field it lacks.

#include "protocol/requests.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/errors.h"
#include "protocol/bill_array.h"
#include "protocol/sql_text.h"

namespace zid {
namespace {

// Each request's Text joins its fields with single tabs. The bill-number field is absent from the
// LastBill and StoreNewBill texts, where it is empty, and present in the PriorBill and ReplaceBill
// texts.
TEST(Requests, TextsJoinFieldsWithOneTab) {
  EXPECT_EQ((NavigationRequest{"200801", "", " f_zxbz=0 "}.Text(CallProcCode::LastBill)),
            "200801\t f_zxbz=0 ");
  EXPECT_EQ((NavigationRequest{"200801", "0000000002", "c"}.Text(CallProcCode::PriorBill)),
            "200801\t0000000002\tc");
  EXPECT_EQ(DepartmentsRequest{"8001"}.Text(), "0\t8001");
  EXPECT_EQ((StoreBillRequest{"202401", "", "3"}.Text(CallProc2Code::StoreNewBill)), "202401\t3");
  EXPECT_EQ((StoreBillRequest{"202401", "0000000002", "3"}.Text(CallProc2Code::ReplaceBill)),
            "202401\t0000000002\t3");
  EXPECT_EQ((LoadBillRequest{"202401", "0000000002", "3", "8001"}.Text()),
            "202401\t0000000002\t3\t8001");
  // The operator's name goes through as its UTF-8 bytes, unchanged.
  EXPECT_EQ((ExecuteBillRequest{"3", "202401", "20240115", "8001", "张三", "1"}.Text()),
            "3\t202401\t20240115\t8001\t张三\t1");
  // SplitRequest keeps every empty field, including a trailing one, so "a\t\tb\t" gives four
  // fields. An empty text gives one empty field, never zero.
  EXPECT_EQ(SplitRequest("a\t\tb\t"), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(SplitRequest(""), std::vector<std::string>{""});
}

// Text then Parse must round-trip the fields each request type carries.
TEST(Requests, TheServerReadsWhatTheWindowSends) {
  const NavigationRequest nav{"200712", "0000000003", " f_zxbz=0 and f_djlx=3 "};
  for (CallProcCode code : {CallProcCode::LastBill, CallProcCode::FirstBill,
                            CallProcCode::PriorBill, CallProcCode::NextBill}) {
    const NavigationRequest back = NavigationRequest::Parse(code, nav.Text(code));
    EXPECT_EQ(back.ym, nav.ym);
    EXPECT_EQ(back.condition, nav.condition);
    // Only a code for which Steps is true carries the bill number. For the other codes the number
    // that nav holds does not survive the round trip, and the parsed billNo is empty.
    EXPECT_EQ(back.billNo, NavigationRequest::Steps(code) ? nav.billNo : "");
  }
  const LoadBillRequest load{"202401", "0000000002", "3", "8001"};
  const LoadBillRequest loaded = LoadBillRequest::Parse(load.Text());
  // Concatenating the two fields checks both in one comparison: "0000000002" + "8001".
  EXPECT_EQ(loaded.billNo + loaded.op, "00000000028001");
  const ExecuteBillRequest exe{"3", "202401", "20240115", "8001", "张三", "7"};
  EXPECT_EQ(ExecuteBillRequest::Parse(exe.Text()).opName, "张三");
  EXPECT_EQ((ImportRequest::Parse(ImportRequest{"3", "sphh", "8001"}.Text()).key), "sphh");
  EXPECT_EQ((RangeGoodsRequest::Parse(RangeGoodsRequest{"0101", "3", "8002"}.Text()).op), "8002");
  EXPECT_EQ(DeleteBillRequest::Parse("202401\t9").billNo, "9");
  EXPECT_EQ(DepartmentsRequest::Parse("0\t8101").op, "8101");
}

// Each case is a text one field short, or with that field empty, as in the ReplaceBill text
// "202401\t\t3". Parse must throw an Error whose what() is exactly the case's message.
TEST(Requests, AShortRequestNamesTheFieldItLacks) {
  const struct {
    std::function<void()> parse;
    const char* message;
  } cases[] = {
      {[] { NavigationRequest::Parse(CallProcCode::LastBill, "200801"); }, "请求中缺少查询条件"},
      {[] { NavigationRequest::Parse(CallProcCode::NextBill, "200801"); }, "请求中缺少单据号"},
      {[] { DepartmentsRequest::Parse("0"); }, "请求中缺少职员编码"},
      {[] { StoreBillRequest::Parse(CallProc2Code::ReplaceBill, "202401\t\t3"); },
       "请求中缺少单据号"},
      {[] { StoreBillRequest::Parse(CallProc2Code::StoreNewBill, "202401"); },
       "请求中缺少单据类型"},
      {[] { DeleteBillRequest::Parse("202401"); }, "请求中缺少单据号"},
      {[] { LoadBillRequest::Parse("202401\t1\t3"); }, "请求中缺少职员编码"},
      {[] { RangeGoodsRequest::Parse(""); }, "请求中缺少职员编码"},
      {[] { ExecuteBillRequest::Parse("3\t202401\t20240115\t8001\t名字"); }, "请求中缺少单据号"},
      {[] { ImportRequest::Parse("3"); }, "请求中缺少导入关键字"},
  };
  // If parse returns normally, the failure names the message it should have raised. Only Error and
  // its subclasses are caught, so any other exception escapes and fails the test.
  for (const auto& c : cases) {
    try {
      c.parse();
      ADD_FAILURE() << c.message << ": accepted";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// SlotPacket returns nullptr for an empty slot, for an index past kBillArrayHigh and for a variant
// that is not an array. It throws when the slot holds a value that is not a packet.
TEST(BillArray, SlotsAreEmptyOrPackets) {
  Variant a = bill::MakeBillArray();
  EXPECT_EQ(a.Array().HighBound(), bill::kBillArrayHigh);
  a[bill::kGoodsSlot] = Variant(DataPacket::Empty({{"f_spbm", FieldType::Text, 20}}));
  EXPECT_NE(bill::SlotPacket(a, bill::kGoodsSlot), nullptr);
  EXPECT_EQ(bill::SlotPacket(a, bill::kHeaderSlot), nullptr);
  EXPECT_EQ(bill::SlotPacket(a, bill::kBillArrayHigh + 1), nullptr);
  EXPECT_EQ(bill::SlotPacket(Variant("x"), bill::kGoodsSlot), nullptr);
  a[bill::kDeptLineSlot] = Variant("lines");
  EXPECT_THROW(bill::SlotPacket(a, bill::kDeptLineSlot), Error);
}

// SqlQuoted wraps the text in single quotes and doubles each quote inside it. An empty text
// becomes "''", and non-ASCII bytes pass through untouched.
TEST(SqlQuoted, DoublesQuotesInside) {
  EXPECT_EQ(SqlQuoted(""), "''");
  EXPECT_EQ(SqlQuoted("O'Brien's"), "'O''Brien''s'");
  EXPECT_EQ(SqlQuoted("门店'"), "'门店'''");
}

}  // namespace
}  // namespace zid
