#pragma once
// Bills for the tests: arrays built field by field, and the requests the window sends.

#include <string>
#include <vector>

#include "coordinator/bill_store.h"
#include "coordinator_fixture.h"
#include "platform/data_packet.h"
#include "protocol/bill_array.h"

namespace zid::test {

struct TestLine {
  std::string goods, dept;
  int kind = 1;  // 0: a pricing-department category
  double price = 1;
  std::string start = "0800", end = "2200";
  std::string from = "20240115", to = "20240131";
  int mode = 0;
};

inline PacketPtr LinesPacket(const std::vector<TestLine>& lines) {
  PacketBuilder b({{"f_spbm", FieldType::Text, 20},
                   {"f_bmbm", FieldType::Text, 20},
                   {"f_bmmc", FieldType::Text, 20},
                   {"f_bmlx", FieldType::Integer, 0},
                   {"f_jgfs", FieldType::Integer, 0},
                   {"f_xsxl_xsdj", FieldType::Float, 0},
                   {"f_qsrq", FieldType::Text, 8},
                   {"f_jsrq", FieldType::Text, 8},
                   {"f_qssj", FieldType::Text, 4},
                   {"f_jssj", FieldType::Text, 4},
                   {"f_xlsl", FieldType::Float, 0},
                   {"f_xc", FieldType::Integer, 0}});
  for (const TestLine& l : lines) {
    b.AddRow();
    b.SetText(0, l.goods);
    b.SetText(1, l.dept);
    b.SetText(2, "部门" + l.dept);
    b.SetInt(3, l.kind);
    b.SetInt(4, l.mode);
    b.SetFloat(5, l.price);
    b.SetText(6, l.from);
    b.SetText(7, l.to);
    b.SetText(8, l.start);
    b.SetText(9, l.end);
    b.SetFloat(10, 100);
    b.SetInt(11, 2);
  }
  return b.Build();
}

// A whole bill: header by `maker`, one goods line and one barcode per goods, the lines.
inline Variant BillArray(const std::string& maker, const std::vector<std::string>& goods,
                         const std::vector<TestLine>& lines, const std::string& note = "测试单据") {
  Variant a = bill::MakeBillArray();
  auto headerFields = coord::BillHeaderFields();
  headerFields.resize(8);  // what the window sends
  PacketBuilder h(std::move(headerFields));
  h.AddRow();
  h.SetText(1, kToday);
  h.SetText(2, maker);
  h.SetText(3, "制单人");
  h.SetText(4, note);
  h.SetText(5, "02");
  h.SetInt(7, 0);
  a[bill::kHeaderSlot] = h.Build();
  PacketBuilder g({{"f_spbm", FieldType::Text, 20},
                   {"f_spmc", FieldType::Text, 60},
                   {"f_sl", FieldType::Float, 0},
                   {"f_jb", FieldType::Integer, 0},
                   {"f_mj", FieldType::Integer, 0},
                   {"f_djbz", FieldType::Text, 100}});
  PacketBuilder t({{"f_spbm", FieldType::Text, 20},
                   {"f_xh", FieldType::Integer, 0},
                   {"f_sptm", FieldType::Text, 20}});
  for (const std::string& code : goods) {
    g.AddRow();
    g.SetText(0, code);
    g.SetText(1, "商品" + code);
    g.SetFloat(2, 13);
    g.SetInt(3, 3);
    g.SetInt(4, 1);
    g.SetText(5, "备注" + code);
    t.AddRow();
    t.SetText(0, code);
    t.SetInt(1, 1);
    t.SetText(2, "69" + code);
  }
  a[bill::kGoodsSlot] = g.Build();
  a[bill::kBarcodeSlot] = t.Build();
  a[bill::kDeptLineSlot] = LinesPacket(lines);
  return a;
}

class BillTest : public CoordinatorTest {
 protected:
  // CallProc2 1: the new number, or a failure with the server's texts.
  std::string StoreNew(const Variant& bill, const std::string& ym = "202401") {
    Variant d1(ym + "\t3"), d2 = bill;
    if (!Proc2(CallProc2Code::StoreNewBill, d1, d2)) {
      ADD_FAILURE() << Messages(d1);
      return {};
    }
    return d1.AsText();
  }
  // The refusal of a numbered service call that must fail.
  std::string Refused2(CallProc2Code code, const std::string& request, Variant data2 = {}) {
    Variant d1(request);
    if (Proc2(code, d1, data2)) {
      ADD_FAILURE() << "CallProc2 " << CodeValue(code) << " '" << request << "' succeeded";
      return {};
    }
    return Messages(d1);
  }
  bool Execute(const std::string& no, const std::string& op = "8001",
               const std::string& ym = "202401") {
    Variant d1("3\t" + ym + "\t" + kToday + "\t" + op + "\t名字\t" + no), d2;
    const bool ok = Proc2(CallProc2Code::ExecuteBill, d1, d2);
    lastMessage_ = ok ? "" : Messages(d1);
    return ok;
  }
  Variant Load(const std::string& no, const std::string& op, std::string* inRange = nullptr) {
    Variant d1("202401\t" + no + "\t3\t" + op), d2;
    EXPECT_TRUE(Proc2(CallProc2Code::LoadBill, d1, d2)) << Messages(d1);
    if (inRange) *inRange = d1.AsText();
    return d2;
  }
  std::string Nav(CallProcCode code, const std::string& request) {
    Variant d(request);
    EXPECT_TRUE(Proc(code, d)) << Messages(d);
    return d.AsText();
  }

  std::string lastMessage_;
};

inline constexpr const char* kCond = " f_zxbz=0 and f_djlx=3 ";

}  // namespace zid::test
