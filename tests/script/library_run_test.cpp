// zid-script's run of whole files against the built module library, loaded with dlopen.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "script/runner.h"
#include "support/temp_dir.h"

namespace zid::testing {
namespace {

// Runs real files through RunScenarioFiles with the library at ZID_MODULE_LIBRARY. out is emptied
// before each run, so every check sees only that run's report.
class LibraryRunTest : public ::testing::Test {
 protected:
  int RunFiles(const std::vector<std::string>& files) {
    script::RunnerOptions options;
    options.libraryPath = ZID_MODULE_LIBRARY;
    out.str("");
    return script::RunScenarioFiles(files, options, out);
  }
  // Writes text into the temporary folder and returns the full path. The expected messages use
  // that path as their prefix.
  std::string File(const std::string& name, const std::string& text) {
    const auto path = dir / name;
    test::WriteBytes(path, text);
    return path.string();
  }

  test::TempDir dir;
  std::ostringstream out;
};

TEST_F(LibraryRunTest, DrivesTheLibrarysWindowAcrossTheLoadBoundary) {
  const std::string good = File("good.scn", R"scn(database demo goods=20 today=20240315
open modi
expect PanelMain.width "1024"
resize 800 500
expect PanelMain.height "500"
expect PanelMain.width "800"
close
expect closed
)scn");
  EXPECT_EQ(RunFiles({good}), 0) << out.str();
  // The file holds four expect lines, and a passing run prints only the summary.
  EXPECT_EQ(out.str(), "4 passed, 0 failed\n");
}

TEST_F(LibraryRunTest, ReportsEveryFileAndExitsNonZeroOnAnyFailure) {
  const std::string bad = File("bad.scn", "database demo\nopen input\nclick\n");
  const std::string failing = File("failing.scn",
                                   "database demo goods=20\nopen modi\n"
                                   "expect PanelMain.width \"1\"\n");
  EXPECT_EQ(RunFiles({bad, failing, (dir / "missing.scn").string()}), 1);
  EXPECT_EQ(out.str(), bad + ":3: usage: click NAME\n" + failing +
                           ":3: expected PanelMain.width \"1\", actual \"1024\"\n" +
                           (dir / "missing.scn").string() +
                           ": no such scenario file\n0 passed, 3 failed\n");
}

// The embedded database, except that seeding 13 goods crashes the process and seeding 14
// never ends.
class TrapDatabase : public script::ScenarioDatabase {
 public:
  // Builds the real database through the embedded factory for the same folder and forwards every
  // call to it except the two traps.
  explicit TrapDatabase(const std::filesystem::path& folder)
      : real_(script::EmbeddedDatabaseFactory()(folder)) {}
  void CreateDemo(const script::DemoSpec& spec) override {
    if (spec.goods == 13) std::abort();
    while (spec.goods == 14) std::this_thread::sleep_for(std::chrono::seconds(1));
    real_->CreateDemo(spec);
  }
  void Execute(const std::string& sql) override { real_->Execute(sql); }
  ComPtr<ICoorDisp> Coordinator() override { return real_->Coordinator(); }

 private:
  std::unique_ptr<script::ScenarioDatabase> real_;
};

// The crashing and the endless scenarios are reported as failures, and the good scenario run after
// them still passes, giving "1 passed, 2 failed".
TEST_F(LibraryRunTest, AScenarioThatCrashesOrRunsAwayFailsAloneAndKeepsItsFolder) {
  const std::string crash = File("crash.scn", "database demo goods=13\n");
  const std::string endless = File("endless.scn", "database demo goods=14\n");
  const std::string good = File("good.scn",
                                "database demo goods=20\nopen modi\nclose\n"
                                "expect closed\n");
  script::RunnerOptions options;
  options.libraryPath = ZID_MODULE_LIBRARY;
  options.timeoutSeconds = 2;
  options.databaseFactory = [](const std::filesystem::path& folder) {
    return std::unique_ptr<script::ScenarioDatabase>(new TrapDatabase(folder));
  };
  EXPECT_EQ(script::RunScenarioFiles({crash, endless, good}, options, out), 1);
  const std::string text = out.str();
  const std::string crashed = crash + ": crashed (signal 6, Aborted); scratch folder kept: ";
  const std::string stopped = endless +
                              ": did not end within 2 s and was stopped; scratch "
                              "folder kept: ";
  ASSERT_EQ(text.rfind(crashed, 0), 0u) << text;
  // The stopped report is expected to begin on the second line, right after the first newline.
  const size_t second = text.find('\n') + 1;
  ASSERT_EQ(text.compare(second, stopped.size(), stopped), 0) << text;
  // The search starts at size-2 so that the final newline is skipped and the last line is taken
  // whole.
  EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), "1 passed, 2 failed\n");
  // Each kept folder is the text after its prefix up to the newline. It must contain "settings",
  // and it is removed so the test leaves nothing behind.
  for (const auto& [start, prefix] : {std::pair{size_t{0}, crashed}, {second, stopped}}) {
    const size_t from = start + prefix.size();
    const std::filesystem::path kept = text.substr(from, text.find('\n', from) - from);
    EXPECT_TRUE(std::filesystem::is_directory(kept / "settings")) << kept;
    std::filesystem::remove_all(kept);
  }
}

TEST_F(LibraryRunTest, ALibraryThatCannotLoadIsNamed) {
  script::RunnerOptions options;
  options.libraryPath = (dir / "nothing.so").string();
  // A library that cannot load gives exit code 2, apart from the 1 that failed scenarios give.
  EXPECT_EQ(script::RunScenarioFiles({"x.scn"}, options, out), 2);
  EXPECT_EQ(out.str().rfind("zid-script: cannot load the module library " + options.libraryPath, 0),
            0u)
      << out.str();
}

}  // namespace
}  // namespace zid::testing
