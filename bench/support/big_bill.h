#pragma once
// A demo database with 50 more stores under the head office's first region and one bill of
// 2,000 goods priced in all of them (100,000 department lines), stored through the
// coordinator's own services; and the modification window opened on it. Shared by the
// benchmarks of the pricing window.

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "common/coor_gateway.h"
#include "common/host_context.h"
#include "coordinator/embedded_coordinator.h"
#include "coordinator/testing/setup_sql.h"
#include "module/entry.h"
#include "platform/data_packet.h"
#include "platform/errors.h"
#include "platform/settings_path.h"
#include "protocol/bill_array.h"
#include "protocol/bill_fields.h"
#include "support/stores.h"
#include "tenorprice/tenor_price.h"

namespace zid::bench {

constexpr int kGoods = 2000;
constexpr int kDepts = 50;
constexpr const char* kToday = "20240315";
constexpr const char* kYm = "202403";

inline PacketPtr Packet(const Variant& v) {
  if (!v.IsPacket()) throw Error("no data packet in the reply");
  return v.Packet();
}

// The lines of an import reply with today's date span and a whole day's times, as a bill
// the server takes has them.
inline PacketPtr WithSpan(const DataPacket& lines) {
  PacketBuilder b(lines.Fields());
  b.Reserve(lines.RowCount());
  const int from = lines.FieldIndex("f_qsrq"), to = lines.FieldIndex("f_jsrq"),
            start = lines.FieldIndex("f_qssj"), end = lines.FieldIndex("f_jssj");
  for (size_t r = 0; r < lines.RowCount(); ++r) {
    b.AddRow();
    for (int f = 0; f < lines.FieldCount(); ++f) b.Set(f, lines.Value(r, f));
    b.SetText(from, kToday);
    b.SetText(to, kToday);
    b.SetText(start, "0000");
    b.SetText(end, "2359");
  }
  return b.Build();
}

// A demo database with 50 more stores under the head office's first region, and one bill of
// 2,000 goods in all of them, stored through the coordinator's own services.
struct BigBill {
  std::filesystem::path folder;
  ComPtr<ICoorDisp> coor;
  std::string billNo;

  BigBill() {
    folder = std::filesystem::temp_directory_path() / "zid-bench-tenorprice";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string db = (folder / "bill.db").string();
    SeedDemoDatabase(db, {.goods = kGoods + 100, .unitType = "01", .today = kToday});
    ExecuteSetupSql(db, AddStoresSql(kDepts));
    coor = OpenEmbeddedCoordinator(db);

    Variant goods;
    if (!QueryData(*coor, "select top 2000 f_spbm from tbspda where f_mj=1 order by f_spbm",
                   goods)) {
      throw Error("goods query failed");
    }
    const PacketPtr codes = Packet(goods);
    PacketBuilder lines(bill::ImportFields());
    for (size_t r = 0; r < codes->RowCount(); ++r) {
      lines.AddRow();
      lines.SetText(0, codes->AsText(r, 0));
      lines.SetInt(2, -1);
    }
    Variant request = bill::MakeBillArray();
    request[bill::kGoodsSlot] = Variant(lines.Build());
    request[bill::kDeptLineSlot] = Variant(StoresRequest(kDepts));
    Variant data1(ImportRequest{bill::kBillType, "spbm", "8001"}.Text());
    if (!CallProc2(*coor, CallProc2Code::ImportGoods, data1, request))
      throw Error("goods request failed: " + data1.AsText());
    request[bill::kDeptLineSlot] = Variant(WithSpan(*Packet(request[bill::kDeptLineSlot])));

    PacketBuilder header(bill::HeaderFields());
    header.AddRow();
    header.SetText(1, kToday);
    header.SetText(2, "8001");
    header.SetText(3, "张建国");
    header.SetText(4, "基准单据");
    header.SetInt(8, 0);
    request[bill::kHeaderSlot] = Variant(header.Build());
    Variant number(StoreBillRequest{kYm, "", bill::kBillType}.Text(CallProc2Code::StoreNewBill));
    if (!CallProc2(*coor, CallProc2Code::StoreNewBill, number, request))
      throw Error("storing the bill failed: " + number[0].AsText());
    billNo = number.AsText();
  }
  ~BigBill() { std::filesystem::remove_all(folder); }
};

inline BigBill& Bill() {
  static BigBill bill;
  return bill;
}

// The modification window opened on the big bill (the month's last one), with
// `coordinator` (default: the bill's own).
inline TFrmTenorPrice& Window(ICoorDisp* coordinator = nullptr) {
  static TFrmTenorPrice* window = [coordinator] {
    SetSettingsFolderOverride(Bill().folder);
    ZidShortString code{};
    code.length = 4;
    std::memcpy(code.text, "8001", 4);
    TFrmBase* w = OpenTenorPrice("modi", 1, nullptr, &code, nullptr,
                                 coordinator ? coordinator : Bill().coor.Get());
    auto* opened = dynamic_cast<TFrmTenorPrice*>(w);
    if (!opened || opened->edtdjh->Text() != Bill().billNo)
      throw Error("the window did not open on the bill");
    return opened;
  }();
  return *window;
}

}  // namespace zid::bench
