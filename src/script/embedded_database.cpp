// The scenario database on the embedded coordinator: one SQLite file in the scratch folder.

#include "coordinator/embedded_coordinator.h"
#include "coordinator/testing/setup_sql.h"
#include "platform/errors.h"
#include "script/scenario_database.h"

namespace zid::script {
namespace {

class EmbeddedDatabase : public ScenarioDatabase {
 public:
  explicit EmbeddedDatabase(std::filesystem::path path) : path_(std::move(path)) {}

  void CreateDemo(const DemoSpec& spec) override {
    coordinator_ = {};
    DemoOptions options;
    options.goods = spec.goods;
    options.unitType = spec.unitType;
    options.today = spec.today;
    SeedDemoDatabase(path_.string(), options);
    seeded_ = true;
  }

  void Execute(const std::string& sql) override {
    NeedDatabase();
    ExecuteSetupSql(path_.string(), sql);
  }

  ComPtr<ICoorDisp> Coordinator() override {
    NeedDatabase();
    if (!coordinator_) coordinator_ = OpenEmbeddedCoordinator(path_.string());
    return coordinator_;
  }

 private:
  void NeedDatabase() const {
    if (!seeded_) throw Error("no database yet: start the scenario with database demo");
  }

  std::filesystem::path path_;
  bool seeded_ = false;
  ComPtr<ICoorDisp> coordinator_;
};

}  // namespace

DatabaseFactory EmbeddedDatabaseFactory() {
  return [](const std::filesystem::path& folder) -> std::unique_ptr<ScenarioDatabase> {
    return std::make_unique<EmbeddedDatabase>(folder / "scenario.db");
  };
}

}  // namespace zid::script
