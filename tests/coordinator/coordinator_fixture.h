#pragma once
// A fresh seeded demo database per test, and short ways to call the coordinator on it.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "coordinator/embedded_coordinator.h"
#include "coordinator/testing/setup_sql.h"
#include "coordinator/testing/test_bills.h"
#include "platform/data_packet.h"
#include "platform/errors.h"
#include "protocol/services.h"
#include "support/temp_dir.h"

namespace zid::test {

class CoordinatorTest : public ::testing::Test {
 protected:
  void SetUp() override { Reopen(DemoOptions{60, "01", kToday}); }

  void Reopen(const DemoOptions& options) {
    coor_ = {};
    SeedDemoDatabase(Db(), options);
    coor_ = OpenEmbeddedCoordinator(Db());
  }

  std::string Db() const { return (dir_ / "demo.db").string(); }
  ICoorDisp& Coor() { return *coor_; }

  // Calls with the arguments given; returns the success flag and leaves `args` as sent back.
  bool Call(std::int32_t id, std::vector<Variant>& args) {
    return coor_->Invoke(id, std::span<Variant>(args)).AsBool();
  }

  // QueryData: the packet, or a test failure naming the server's message.
  PacketPtr Query(const std::string& sql) {
    std::vector<Variant> args{Variant(sql), Variant()};
    if (!Call(dispid::QueryData, args)) {
      ADD_FAILURE() << sql << " -> " << Messages(args[1]);
      return DataPacket::Empty({});
    }
    return args[1].Packet();
  }

  // QueryData expected to fail: the server's message.
  std::string QueryError(const std::string& sql) {
    std::vector<Variant> args{Variant(sql), Variant()};
    if (Call(dispid::QueryData, args)) {
      ADD_FAILURE() << sql << " was accepted";
      return {};
    }
    return Messages(args[1]);
  }

  std::string Scalar(const std::string& sql) {
    PacketPtr p = Query(sql);
    return p->RowCount() ? p->AsText(0, 0) : "<no row>";
  }

  // A numbered service: the success flag; `data` holds what came back.
  bool Proc(CallProcCode code, Variant& data) {
    std::vector<Variant> args{Variant(CodeValue(code)), data};
    const bool ok = Call(dispid::CallProc, args);
    data = args[1];
    return ok;
  }
  bool Proc2(CallProc2Code code, Variant& data1, Variant& data2) {
    std::vector<Variant> args{Variant(CodeValue(code)), data1, data2};
    const bool ok = Call(dispid::CallProc2, args);
    data1 = args[1];
    data2 = args[2];
    return ok;
  }

  // The message texts of a failed call, one line each.
  static std::string Messages(const Variant& v) {
    if (!v.IsArray()) return "<not an array: " + v.AsText() + ">";
    std::string out;
    for (const Variant& t : v.Array().items) out += (out.empty() ? "" : "\n") + t.AsText();
    return out;
  }

  TempDir dir_;
  ComPtr<ICoorDisp> coor_;
};

// A column of a packet as texts, row by row.
inline std::vector<std::string> Column(const DataPacket& p, std::string_view field) {
  std::vector<std::string> out;
  const int f = p.FieldIndex(field);
  for (size_t r = 0; r < p.RowCount(); ++r) out.push_back(p.AsText(r, f));
  return out;
}

}  // namespace zid::test
