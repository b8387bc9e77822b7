// Builds without the embedded coordinator: scenarios that need a database say why they cannot.

#include "platform/errors.h"
#include "script/scenario_database.h"

namespace zid::script {
namespace {

class MissingDatabase : public ScenarioDatabase {
 public:
  void CreateDemo(const DemoSpec&) override { Missing(); }
  void Execute(const std::string&) override { Missing(); }
  ComPtr<ICoorDisp> Coordinator() override { Missing(); }

 private:
  [[noreturn]] static void Missing() {
    throw Error("this build of zid-script has no embedded coordinator");
  }
};

}  // namespace

DatabaseFactory EmbeddedDatabaseFactory() {
  return [](const std::filesystem::path&) -> std::unique_ptr<ScenarioDatabase> {
    return std::make_unique<MissingDatabase>();
  };
}

}  // namespace zid::script
