#pragma once
// The database a scenario runs against: made fresh for every scenario, seeded on demand,
// changed by setup statements, and opened as the coordinator the module gets. zid-script
// uses the embedded coordinator; tests may put a fake behind the same interface.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/coor_disp.h"

namespace zid::script {

struct DemoSpec {
  int goods = 200;
  std::string unitType = "01";
  std::string today;  // "YYYYMMDD"; empty: the real clock
};

class ScenarioDatabase {
 public:
  virtual ~ScenarioDatabase() = default;
  // Replaces the database by a freshly seeded demo one. Raises zid::Error.
  virtual void CreateDemo(const DemoSpec& spec) = 0;
  // Runs a setup statement directly on the database. Raises zid::Error with its message.
  virtual void Execute(const std::string& sql) = 0;
  // The coordinator on the current database (the same one until CreateDemo runs again).
  // Raises zid::Error when there is no database yet or it cannot be opened.
  virtual ComPtr<ICoorDisp> Coordinator() = 0;
  // The file or PostgreSQL URL of the current database; empty before CreateDemo, or when
  // the database is no real one (a test's fake).
  virtual std::string Location() const { return {}; }
  // The coordinator a window opened by `employee` gets; a server's is logged in as him.
  virtual ComPtr<ICoorDisp> CoordinatorFor(const std::string& employee) {
    (void)employee;
    return Coordinator();
  }
};

// Makes the database of one scenario inside the scenario's own scratch folder.
using DatabaseFactory =
    std::function<std::unique_ptr<ScenarioDatabase>(const std::filesystem::path& folder)>;

// The embedded coordinator's SQLite file, "scenario.db" in the scenario's folder; with
// `postgresCluster` (a PostgreSQL URL) a database of the scenario's own on that server
// instead, cloned from a seeded template and dropped at the scenario's end.
DatabaseFactory EmbeddedDatabaseFactory(const std::string& postgresCluster = {});
// The same database behind a network server that the scenario's process starts on a free
// loopback port (again after each `database demo`); the window gets a remote coordinator
// logged in as its operator with the demo's password, `expect query` one of 8001.
DatabaseFactory ServedDatabaseFactory(const std::string& postgresCluster = {});

}  // namespace zid::script
