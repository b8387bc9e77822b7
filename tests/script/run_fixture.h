/*
 * FakeDatabase logs every seed, statement and query into a Log owned by the fixture. It answers
 * QueryData through a FakeCoordinator with a fixed two-row table and refuses Coordinator until
 * CreateDemo has run. RunFixture parses each text as "t.scn", runs it through ScenarioRun on a
 * host over FakeModule and records the passed and failed counts. Its destructor resets the fake
 * module, so windows and UI services left over do not reach the next test.
 */
#pragma once
// Runs scenario texts against the fake module and a fake database, collecting the report.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/data_packet.h"
#include "script/fake_module.h"
#include "script/report.h"
#include "script/scenario_run.h"
#include "support/fake_coordinator.h"

namespace zid::testing {

// A database that records what it is asked and answers queries with one fixed table.
class FakeDatabase : public script::ScenarioDatabase {
 public:
  struct Log {
    std::vector<script::DemoSpec> demos;
    std::vector<std::string> statements;
    std::vector<std::string> queries;
  };
  // log is held by reference and must outlive the database.
  explicit FakeDatabase(Log& log) : log_(log) {
    coordinator_ = new FakeCoordinator;
    coordinator_->SetHandler([this](std::int32_t id, std::span<Variant> args) -> Variant {
      // Any other dispatch id returns false. args[0] holds the query text, and args[1] receives
      // the result or the error texts.
      if (id != dispid::QueryData) return Variant(false);
      log_.queries.push_back(args[0].AsText());
      // The query "bad" fails with "语法错误", which the run test shows after "the query failed:".
      if (args[0].AsText() == "bad") {
        args[1] = Variant::TextArray({"语法错误"});
        return Variant(false);
      }
      PacketBuilder b({{"f_bmbm", FieldType::Text, 10}, {"f_sl", FieldType::Float, 0}});
      b.AddRow();
      b.SetText(0, "0101");
      b.SetFloat(1, 12.5);
      // The second row leaves f_sl unset, so the table reads back as "0101\t12.5\n0102\t".
      b.AddRow();
      b.SetText(0, "0102");
      args[1] = Variant(b.Build());
      return Variant(true);
    });
  }
  void CreateDemo(const script::DemoSpec& spec) override {
    log_.demos.push_back(spec);
    seeded_ = true;
  }
  void Execute(const std::string& sql) override {
    // "bad" throws before logging, so it never appears in statements.
    if (sql == "bad") throw Error("near \"bad\": syntax error");
    log_.statements.push_back(sql);
  }
  ComPtr<ICoorDisp> Coordinator() override {
    // Until CreateDemo has run, this throws, and the run test shows the message as the reason that
    // open fails.
    if (!seeded_) throw Error("no database yet: start the scenario with database demo");
    return ComPtr<ICoorDisp>(coordinator_);
  }

 private:
  Log& log_;
  bool seeded_ = false;
  ComPtr<FakeCoordinator> coordinator_;
};

class RunFixture : public ::testing::Test {
 protected:
  ~RunFixture() override { ResetFakeModule(); }

  // Runs `text` as the scenario file "t.scn"; returns the report's printed lines.
  std::string Run(const std::string& text) {
    std::ostringstream out;
    script::Report report(out);
    const script::Scenario scenario = script::ParseScenario(text, "t.scn");
    // The factory ignores the folder. Each call makes a new FakeDatabase that writes to the same
    // log.
    script::RunSettings settings{
        [this](const std::filesystem::path&) { return std::make_unique<FakeDatabase>(log); },
        false};
    script::ScenarioRun(scenario, host, settings, report).Run();
    passed = report.Passed();
    failed = report.Failed();
    return out.str();
  }

  // The host wraps the shared FakeModule and counts close notifications across the whole test.
  script::ScriptHost host{&FakeModule()};
  FakeDatabase::Log log;
  int passed = 0;
  int failed = 0;
};

}  // namespace zid::testing
