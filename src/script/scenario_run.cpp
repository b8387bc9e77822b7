/*
 * Runs one scenario against the module. The constructor makes a scratch folder, points the
 * settings variable at its settings subfolder and builds the database there. Run executes the
 * commands in order, pumps the module after each one, and stops on mismatched boxes or unanswered
 * questions. It then reports leftover answers and unchecked error boxes, and tells every panel it
 * opened to close. Commands in `on` blocks are queued with the scripted interface and run later
 * against the modal form it passes back. The destructor drops the database, restores the variable
 * and removes the folder unless it is kept.
 */
#include "script/scenario_run.h"

#include <stdlib.h>

#include <cstdlib>
#include <iostream>

#include "coordinator/embedded_coordinator.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/settings_path.h"
#include "script/scenario_grammar.h"

namespace zid::script {
namespace {

constexpr const char* kDefaultOperator = demo::kHeadOfficeOperator;
constexpr std::string_view kScratchPrefix = "$SCRATCH/";

std::optional<std::string> Text(const Token& t) {
  // An unquoted `cancel` means the dialog is cancelled; a quoted "cancel" is the text itself.
  if (!t.quoted && t.text == "cancel") return std::nullopt;
  return t.text;
}

}  // namespace

std::filesystem::path MakeScratchFolder() {
  // mkdtemp replaces the six trailing X characters in place, so `pattern` becomes the new folder's
  // real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "zid-script-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw Error("cannot make a scratch folder in " + pattern);
  return pattern;
}

ScenarioRun::ScenarioRun(const Scenario& scenario, ScriptHost& host, const RunSettings& settings,
                         Report& report, std::filesystem::path scratch)
    : scenario_(scenario),
      host_(host),
      settings_(settings),
      report_(report),
      ui_(host.NewUi()),
      scratch_(scratch.empty() ? MakeScratchFolder() : std::move(scratch)) {
  // The module finds its settings file through this variable; each scenario gets its own.
  if (const char* old = std::getenv(kSettingsDirVariable)) oldSettingsDir_ = old;
  std::filesystem::create_directories(scratch_ / "settings");
  ::setenv(kSettingsDirVariable, (scratch_ / "settings").c_str(), 1);
  database_ = settings_.databaseFactory(scratch_);
}

ScenarioRun::~ScenarioRun() {
  // The database goes first, before the variable is restored and the folder that may hold its
  // files is removed.
  database_.reset();
  if (oldSettingsDir_) {
    ::setenv(kSettingsDirVariable, oldSettingsDir_->c_str(), 1);
  } else {
    ::unsetenv(kSettingsDirVariable);
  }
  // With an error code, remove_all does not throw inside the destructor; a folder that cannot be
  // removed is left silently.
  std::error_code ec;
  if (settings_.keepScratch) {
    std::cerr << scenario_.file << ": scratch folder kept: " << scratch_.string() << '\n';
  } else {
    std::filesystem::remove_all(scratch_, ec);
  }
}

void ScenarioRun::Run() {
  RunCommands(scenario_.commands, nullptr);
  // After a stop, leftovers are not reported because the scenario ended early; windows are still
  // closed.
  if (!stopped_) CheckLeftovers();
  CloseWindows();
}

void ScenarioRun::RunCommands(const std::vector<Command>& commands, Form* scope) {
  for (const Command& c : commands) {
    // stopped_ is shared, so a failure inside an `on` block also ends the outer command list at
    // its next step.
    if (stopped_) return;
    Execute(c, scope);
    // Pump lets the module handle what the command caused before AfterCommand looks at boxes and
    // answers.
    host_.Pump();
    AfterCommand(c.line);
  }
}

void ScenarioRun::Execute(const Command& c, Form* scope) {
  const std::string& v = c.verb;
  if (v == "database") return Database(c);
  if (v == "sql") return Sql(c);
  if (v == "open") return Open(c);
  if (v == "close" || v == "leave") return Close(c);
  if (v == "resize") return Resize(c);
  if (v == "setting") return Setting(c);
  if (v == "clipboard") return ui_.SetClipboardText(c.args[0].text);
  if (v == "lookup") return Lookup(c);
  if (v == "expect") return Expect(c, scope);
  if (v == "answer" || v == "on" || v == "file" || v == "input" || v == "choice") return Queue(c);
  // From here the command acts on a form, either a block's modal form or the current window; with
  // neither, Scope has already stopped the scenario.
  Form* form = Scope(scope, c.line);
  if (!form) return;
  if (v == "click") return Click(c, *form);
  if (v == "dblclick") return DblClick(c, *form);
  if (v == "key") return Key(c, *form);
  if (v == "focus") return Focus(c, *form);
  if (v == "cell") return Cell(c, *form);
  if (v == "type") return Type(c, *form);
  if (v == "select") return Select(c, *form);
  if (v == "check") return Check(c, *form);
  if (v == "expand") return Expand(c, *form);
  if (v == "drag") return Drag(c, *form);
  Stop(c.line, "a command", "\"" + v + "\"");
}

// Boxes shown since the last command belong to this line; a question nobody answered
// stops the scenario, since what follows would not be what the scenario describes.
void ScenarioRun::AfterCommand(int line) {
  // Each box shown since the last call is tied to this line: with 3 lines recorded and 5 boxes now
  // shown, boxes 3 and 4 get `line`.
  messageLines_.resize(ui_.Shown().size(), line);
  const auto& mismatches = ui_.Mismatches();
  // The seen counters make sure each mismatch or unanswered question is reported once.
  for (; seenMismatches_ < mismatches.size(); ++seenMismatches_) {
    const auto& m = mismatches[seenMismatches_];
    Stop(m.line, m.expected, m.actual);
  }
  const auto& unanswered = ui_.Unanswered();
  for (; seenUnanswered_ < unanswered.size(); ++seenUnanswered_) {
    Stop(line, "an answer for the question " + Quote(unanswered[seenUnanswered_]),
         "none queued (queue one with answer \"TEXT PART\" Yes|No before the command)");
  }
}

void ScenarioRun::CheckLeftovers() {
  for (const auto& u : ui_.UnusedAnswers())
    report_.Fail(scenario_.file, u.line, u.expected, "never");
  const auto& shown = ui_.Shown();
  // Boxes already matched by an expect lie before checkedMessages_; among the rest, only error
  // boxes are reported.
  for (size_t i = checkedMessages_; i < shown.size(); ++i) {
    if (shown[i].icon != MsgIcon::Error) continue;
    report_.Fail(scenario_.file, messageLines_[i], "no error box",
                 Quote(shown[i].text) + " (check it with expect message)");
  }
}

// As a host that goes away: every window still open is told to close. Questions asked on
// the way out get Yes.
void ScenarioRun::CloseWindows() {
  ui_.SetAnswerQuestionsYes(true);
  for (ZidHostPanel* p : panels_) {
    // A panel without a module window or a deliver function is skipped.
    if (p->moduleWindow && p->deliver) p->deliver(p->moduleWindow, ZID_WM_CLOSE, 0, 0);
    host_.Pump();
  }
}

void ScenarioRun::Stop(int line, const std::string& expected, const std::string& actual) {
  report_.Fail(scenario_.file, line, expected, actual);
  stopped_ = true;
}

void ScenarioRun::Verify(int line, bool ok, const std::string& expected,
                         const std::string& actual) {
  if (ok) {
    report_.Pass();
  } else {
    report_.Fail(scenario_.file, line, expected, actual);
  }
}

Form* ScenarioRun::Window() const {
  // Null before any open, and whenever the last panel opened has no module window.
  return panel_ ? static_cast<Form*>(panel_->moduleWindow) : nullptr;
}

Form* ScenarioRun::Scope(Form* scope, int line) {
  if (scope) return scope;
  if (Form* w = Window()) return w;
  Stop(line, "an open window", panel_ ? "it has closed" : "none (open one first)");
  return nullptr;
}

std::optional<Target> ScenarioRun::Find(Form& form, const Token& name, int line) {
  auto target = FindTarget(form, name);
  if (!target) {
    Stop(line,
         (name.quoted ? "a control captioned " : "a control named ") + NameText(name) + " in " +
             form.Name(),
         "none");
  }
  return target;
}

std::filesystem::path ScenarioRun::SettingsFile() const {
  return scratch_ / "settings" / std::string(kSettingsFileName);
}

std::string ScenarioRun::ResolvePath(const std::string& path) const {
  // `$SCRATCH/data.txt` becomes `data.txt` in the scratch folder; other relative paths are taken
  // from the scenario file's folder, and absolute ones are kept as they are.
  if (path.starts_with(kScratchPrefix))
    return (scratch_ / path.substr(kScratchPrefix.size())).string();
  const std::filesystem::path p(path);
  if (p.is_absolute()) return path;
  return (std::filesystem::path(scenario_.file).parent_path() / p).string();
}

void ScenarioRun::Database(const Command& c) {
  DemoSpec spec;
  for (size_t i = 1; i < c.args.size(); ++i) {
    // Unknown keys are passed over; a repeated key keeps its last value.
    const auto [key, value] = *SplitOption(c.args[i].text);
    if (key == "goods") spec.goods = *ParseCount(value);
    if (key == "unit") spec.unitType = value;
    if (key == "today") spec.today = value;
  }
  try {
    database_->CreateDemo(spec);
  } catch (const std::exception& e) {
    Stop(c.line, "a demo database", e.what());
  }
}

void ScenarioRun::Sql(const Command& c) {
  try {
    database_->Execute(c.args[0].text);
  } catch (const std::exception& e) {
    Stop(c.line, "the statement to run", e.what());
  }
}

void ScenarioRun::Open(const Command& c) {
  if (!host_.Library()) return Stop(c.line, "the module library", "none loaded");
  const std::string& mode = c.args[0].text;
  // Only the value of the second argument's `key=value` is used, as the operator code; without
  // that argument, kDefaultOperator is used.
  const std::string code =
      c.args.size() > 1 ? SplitOption(c.args[1].text)->second : kDefaultOperator;
  ComPtr<ICoorDisp> coordinator;
  try {
    coordinator = database_->CoordinatorFor(code);
  } catch (const std::exception& e) {
    return Stop(c.line, "a database to open the window on", e.what());
  }
  ZidShortString shortCode{};
  shortCode.length = static_cast<uint8_t>(code.size());
  code.copy(shortCode.text, code.size());
  // Each open makes a new panel that becomes current; earlier panels stay in panels_ so that
  // CloseWindows still reaches them.
  panel_ = &host_.NewPanel(ui_);
  panels_.push_back(panel_);
  host_.Library()->EntryPoint(mode)(ScriptHost::kAppHandle, host_.MainWindow(), &shortCode, panel_,
                                    coordinator.Get());
}

void ScenarioRun::Close(const Command& c) {
  Form* w = Window();
  if (!w) return Stop(c.line, "an open window to " + c.verb, "none");
  const bool leave = c.verb == "leave";
  panel_->deliver(panel_->moduleWindow, leave ? ZID_WM_USER_EXIT : ZID_WM_CLOSE, 0, 0);
}

void ScenarioRun::Resize(const Command& c) {
  Form* w = Window();
  if (!w) return Stop(c.line, "an open window to resize", "none");
  panel_->width = *ParseCount(c.args[0].text);
  panel_->height = *ParseCount(c.args[1].text);
  // The height goes before the width in the message.
  panel_->deliver(panel_->moduleWindow, ZID_WM_RESIZE_PANEL, panel_->height, panel_->width);
}

void ScenarioRun::Setting(const Command& c) {
  try {
    IniFile(SettingsFile()).WriteString(c.args[0].text, c.args[1].text, c.args[2].text);
  } catch (const std::exception& e) {
    Stop(c.line, "the setting written", e.what());
  }
}

void ScenarioRun::Queue(const Command& c) {
  const std::string& v = c.verb;
  if (v == "answer") {
    if (const auto key = ParseAnswerKey(c.args[1].text)) {
      ui_.AddKeyAnswer(c.line, c.args[0].text, *key);
    } else {
      // A second argument that is neither Enter nor Esc is read as a button.
      ui_.AddAnswer(c.line, c.args[0].text, *ParseButton(c.args[1].text));
    }
  } else if (v == "on") {
    // The lambda holds a pointer into the scenario, which outlives the run. It runs the block's
    // body later, against the modal form that the interface passes in.
    const Command* block = &c;
    ui_.AddModal(c.line, c.args[0].text,
                 [this, block](Form& form) { RunCommands(block->body, &form); });
  } else if (v == "file") {
    auto path = Text(c.args[0]);
    // The file path is resolved at queue time, against the scratch folder or the scenario's
    // folder; `cancel` stays nullopt.
    if (path) path = ResolvePath(*path);
    ui_.AddFile(c.line, std::move(path));
  } else if (v == "input") {
    ui_.AddInput(c.line, Text(c.args[0]));
  } else {
    ui_.AddChoice(c.line, Text(c.args[0]));
  }
}

}  // namespace zid::script
