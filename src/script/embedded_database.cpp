// The scenario database on the embedded coordinator: one SQLite file in the scratch folder,
// or a PostgreSQL database of the scenario's own.

#include <memory>

#include "coordinator/embedded_coordinator.h"
#include "coordinator/testing/setup_sql.h"
#include "coordinator/testing/test_database.h"
#include "platform/errors.h"
#include "script/scenario_database.h"

namespace zid::script {
namespace {

// Each scenario gets one of these, built by the factory below. It holds no database until
// CreateDemo seeds one, and Execute and Coordinator raise an error until then.
class EmbeddedDatabase : public ScenarioDatabase {
 public:
  EmbeddedDatabase(std::filesystem::path path, std::string postgresCluster)
      : path_(std::move(path)), cluster_(std::move(postgresCluster)) {}

  void CreateDemo(const DemoSpec& spec) override {
    // Drops any coordinator opened on the previous database, so the next Coordinator call opens
    // one on the new location instead of reusing the old one.
    coordinator_ = {};
    DemoOptions options;
    options.goods = spec.goods;
    options.unitType = spec.unitType;
    options.today = spec.today;
    // An empty cluster name means a SQLite file at path_. Otherwise a fresh PostgreSQL test
    // database is made, and its URL becomes the location.
    if (cluster_.empty()) {
      SeedDemoDatabase(path_.string(), options);
      location_ = path_.string();
    } else {
      // The previous PostgreSQL test database is destroyed before its replacement is constructed,
      // so the two never exist at the same time.
      pg_.reset();
      pg_ = std::make_unique<PgTestDatabase>(cluster_, &options);
      location_ = pg_->Url();
    }
  }

  void Execute(const std::string& sql) override {
    NeedDatabase();
    ExecuteSetupSql(location_, sql);
  }

  std::string Location() const override { return location_; }

  ComPtr<ICoorDisp> Coordinator() override {
    NeedDatabase();
    // The coordinator is opened on first use and then reused until the next CreateDemo.
    if (!coordinator_) coordinator_ = OpenCoordinator(location_);
    return coordinator_;
  }

 private:
  void NeedDatabase() const {
    if (location_.empty()) throw Error("no database yet: start the scenario with database demo");
  }

  std::filesystem::path path_;
  std::string cluster_;
  std::unique_ptr<PgTestDatabase> pg_;
  std::string location_;  // empty until seeded
  ComPtr<ICoorDisp> coordinator_;
};

}  // namespace

DatabaseFactory EmbeddedDatabaseFactory(const std::string& postgresCluster) {
  return
      [postgresCluster](const std::filesystem::path& folder) -> std::unique_ptr<ScenarioDatabase> {
        // Every scenario folder gets its own scenario.db. The cluster name is captured by value,
        // so the factory does not depend on the caller's string.
        return std::make_unique<EmbeddedDatabase>(folder / "scenario.db", postgresCluster);
      };
}

}  // namespace zid::script
