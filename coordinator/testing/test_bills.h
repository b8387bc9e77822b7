#pragma once
// Bills built field by field for tests and the load run: what the window would send, without
// the window. Header-only; needs zid_coordinator.

#include <cstdio>
#include <string>
#include <vector>

#include "coordinator/bill_store.h"
#include "platform/data_packet.h"
#include "platform/dates.h"
#include "protocol/bill_array.h"

namespace zid::test {

// The date the demo databases of the tests are pinned to.
inline constexpr const char* kToday = "20240115";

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

namespace churn {

// Bills made from a slot number: the goods, departments, day and one-minute time window
// follow from the slot, so no two bills' prices overlap and every executed bill must have
// exactly its own lines as prices in effect. The note records the bill's shape.
inline constexpr const char* kYm = "202402";

// The goods and departments of a slot's bill: 1 to 4 goods in 1 to 3 departments.
struct Shape {
  std::vector<std::string> goods, depts;
};

inline Shape ShapeOf(int slot) {
  static const char* kGoods[] = {"01010001", "01010002", "01020001", "02010001"};
  static const char* kDepts[] = {"0001", "0002", "0003"};
  Shape s;
  for (int g = 0; g <= slot % 4; ++g) s.goods.push_back(kGoods[g]);
  for (int d = 0; d <= (slot / 4) % 3; ++d) s.depts.push_back(kDepts[d]);
  return s;
}

inline Variant SlotBill(int slot, const std::string& note = "") {
  const Shape s = ShapeOf(slot);
  const std::string day = Date::Parse("20240301").AddDays(slot / 1440).ToText();
  char minute[8];
  std::snprintf(minute, sizeof minute, "%02d%02d", (slot % 1440) / 60, slot % 60);
  std::vector<TestLine> lines;
  for (const auto& g : s.goods)
    for (const auto& d : s.depts) lines.push_back({g, d, 1, 2.5, minute, minute, day, day});
  const std::string shape =
      "shape " + std::to_string(s.goods.size()) + " " + std::to_string(lines.size()) + " " + note;
  return BillArray("8001", s.goods, lines, shape);
}

}  // namespace churn
}  // namespace zid::test
