#pragma once
// A fresh seeded demo database per test, and short ways to call the coordinator on it. The
// suites run on both backends: an SQLite file in the test's folder, and a database of its
// own on the test run's PostgreSQL cluster (skipped when there is none).

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "coordinator/database.h"
#include "coordinator/embedded_coordinator.h"
#include "coordinator/testing/setup_sql.h"
#include "coordinator/testing/test_bills.h"
#include "coordinator/testing/test_database.h"
#include "platform/data_packet.h"
#include "platform/errors.h"
#include "protocol/services.h"
#include "support/temp_dir.h"

namespace zid::coord {
// How a test's name shows its backend.
inline void PrintTo(Backend backend, std::ostream* os) {
  *os << (backend == Backend::kSqlite ? "SQLite" : "PostgreSQL");
}
}  // namespace zid::coord

namespace zid::test {

using coord::Backend;

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::kSqlite ? "SQLite" : "PostgreSQL";
}

// Runs the tests of a fixture (TEST_P) on both backends.
#define ZID_ON_BOTH_BACKENDS(Fixture)                                                    \
  INSTANTIATE_TEST_SUITE_P(                                                              \
      Backends, Fixture,                                                                 \
      ::testing::Values(::zid::test::Backend::kSqlite, ::zid::test::Backend::kPostgres), \
      ::zid::test::BackendName)

class CoordinatorTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (OnPostgres() && TestClusterUrl().empty())
      GTEST_SKIP() << "no PostgreSQL test cluster: ctest starts one (ZID_TEST_PG)";
    Reopen(DemoOptions{60, "01", kToday});
  }

  void Reopen(const DemoOptions& options) {
    coor_ = {};
    if (OnPostgres()) {
      pg_.reset();
      pg_ = std::make_unique<PgTestDatabase>(&options);
    } else {
      SeedDemoDatabase(Db(), options);
    }
    coor_ = OpenCoordinator(Db());
  }

  bool OnPostgres() const { return GetParam() == Backend::kPostgres; }
  // The statement for this test's backend, where the two engines differ.
  const char* Pick(const char* sqlite, const char* postgres) const {
    return OnPostgres() ? postgres : sqlite;
  }
  // The database: a file name or a PostgreSQL URL.
  std::string Db() const { return OnPostgres() ? pg_->Url() : (dir_ / "demo.db").string(); }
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
  std::unique_ptr<PgTestDatabase> pg_;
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
