// The scenario database behind a network server: the embedded file or PostgreSQL database,
// served in this process on a free loopback port, and remote coordinators logged in as the
// scenario's operators.

#include <map>

#include "coordinator/embedded_coordinator.h"
#include "remote/remote_coordinator.h"
#include "script/scenario_database.h"
#include "server/server.h"

namespace zid::script {
namespace {

class ServedDatabase : public ScenarioDatabase {
 public:
  explicit ServedDatabase(std::unique_ptr<ScenarioDatabase> file) : file_(std::move(file)) {}
  ~ServedDatabase() override { Stop(); }

  void CreateDemo(const DemoSpec& spec) override {
    Stop();
    file_->CreateDemo(spec);
    server::ServeOptions o;
    o.listen = "127.0.0.1:0";
    o.database = file_->Location();
    server_ = std::make_unique<server::CoordinatorServer>(o);
  }

  void Execute(const std::string& sql) override { file_->Execute(sql); }

  std::string Location() const override { return file_->Location(); }

  ComPtr<ICoorDisp> Coordinator() override { return CoordinatorFor(demo::kHeadOfficeOperator); }

  ComPtr<ICoorDisp> CoordinatorFor(const std::string& employee) override {
    if (!server_) return file_->Coordinator();  // raises: no database yet
    ComPtr<ICoorDisp>& c = sessions_[employee];
    if (!c) {
      remote::RemoteOptions o;
      o.address = server_->Address();
      o.employee = employee;
      o.password = demo::Password(employee);
      o.keepPassword = true;
      c = remote::RemoteCoordinator::Connect(o);
    }
    return c;
  }

 private:
  void Stop() {
    sessions_.clear();
    server_.reset();
  }

  std::unique_ptr<ScenarioDatabase> file_;
  std::unique_ptr<server::CoordinatorServer> server_;
  std::map<std::string, ComPtr<ICoorDisp>> sessions_;
};

}  // namespace

DatabaseFactory ServedDatabaseFactory(const std::string& postgresCluster) {
  return
      [postgresCluster](const std::filesystem::path& folder) -> std::unique_ptr<ScenarioDatabase> {
        return std::make_unique<ServedDatabase>(EmbeddedDatabaseFactory(postgresCluster)(folder));
      };
}

}  // namespace zid::script
