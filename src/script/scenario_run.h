#pragma once
// Runs one scenario: a scratch folder with its own settings file and database, the
// commands in order, the checks at the end, and closing what is still open.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/form.h"
#include "script/control_access.h"
#include "script/report.h"
#include "script/scenario.h"
#include "script/scenario_database.h"
#include "script/script_host.h"

namespace zid::script {

struct RunSettings {
  DatabaseFactory databaseFactory;
  // Keep each scenario's scratch folder (database, settings file) and print where it is.
  bool keepScratch = false;
};

// A new, empty scratch folder under the system's temporary folder.
std::filesystem::path MakeScratchFolder();

class ScenarioRun {
 public:
  // `scratch`: the scenario's scratch folder, made by the caller; empty: made here.
  ScenarioRun(const Scenario& scenario, ScriptHost& host, const RunSettings& settings,
              Report& report, std::filesystem::path scratch = {});
  ~ScenarioRun();
  ScenarioRun(const ScenarioRun&) = delete;
  ScenarioRun& operator=(const ScenarioRun&) = delete;

  void Run();

 private:
  // Commands, in order, against `scope` (a modal form; null: the current window).
  void RunCommands(const std::vector<Command>& commands, Form* scope);
  void Execute(const Command& c, Form* scope);
  void AfterCommand(int line);
  void CheckLeftovers();
  void CloseWindows();

  // Scenario-level commands (scenario_run.cpp).
  void Database(const Command& c);
  void Sql(const Command& c);
  void Open(const Command& c);
  // close: the host's panel goes (silent); leave: the host's user leaves (the window's own
  // exit command, which may ask and stay).
  void Close(const Command& c);
  void Resize(const Command& c);
  void Setting(const Command& c);
  void Queue(const Command& c);

  // User actions on controls (run_actions.cpp).
  // False, after stopping, when the user could not reach the control (hidden, disabled).
  bool Reachable(const Control& control, int line, const std::string& action);
  void Click(const Command& c, Form& form);
  void DblClick(const Command& c, Form& form);
  void Key(const Command& c, Form& form);
  void Focus(const Command& c, Form& form);
  void Cell(const Command& c, Form& form);
  void Type(const Command& c, Form& form);
  void Select(const Command& c, Form& form);
  void Check(const Command& c, Form& form);
  void Expand(const Command& c, Form& form);
  void Drag(const Command& c, Form& form);
  void Lookup(const Command& c);

  // Checks (run_checks.cpp).
  void Expect(const Command& c, Form* scope);
  void ExpectProperty(const Command& c, Form& form);
  void ExpectReport(const Command& c, const std::string& property);
  void ExpectCell(const Command& c, Form& form);
  void ExpectMessage(const Command& c);
  void ExpectNoMessage(const Command& c);
  void ExpectQuery(const Command& c);
  void ExpectClosed(const Command& c);
  void ExpectSetting(const Command& c);

  // A failed action or a missing precondition: reported, and the scenario stops.
  void Stop(int line, const std::string& expected, const std::string& actual);
  void Verify(int line, bool ok, const std::string& expected, const std::string& actual);
  Form* Window() const;
  // The form commands act on: the modal form of a block, else the current window.
  Form* Scope(Form* scope, int line);
  // The control named by a command's argument, or null after stopping with a message.
  std::optional<Target> Find(Form& form, const Token& name, int line);
  std::filesystem::path SettingsFile() const;
  std::string ResolvePath(const std::string& path) const;

  const Scenario& scenario_;
  ScriptHost& host_;
  const RunSettings& settings_;
  Report& report_;
  RunnerUi& ui_;
  std::filesystem::path scratch_;
  std::optional<std::string> oldSettingsDir_;
  std::unique_ptr<ScenarioDatabase> database_;
  ZidHostPanel* panel_ = nullptr;
  std::vector<ZidHostPanel*> panels_;
  bool stopped_ = false;
  size_t checkedMessages_ = 0;     // boxes already matched by expect message / no-message
  std::vector<int> messageLines_;  // the command line each box showed during
  size_t seenUnanswered_ = 0;
  size_t seenMismatches_ = 0;
};

}  // namespace zid::script
