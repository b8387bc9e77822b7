// zid-script's run of whole files against the built module library, loaded with dlopen.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "script/runner.h"
#include "support/temp_dir.h"

namespace zid::testing {
namespace {

class LibraryRunTest : public ::testing::Test {
 protected:
  int RunFiles(const std::vector<std::string>& files) {
    script::RunnerOptions options;
    options.libraryPath = ZID_MODULE_LIBRARY;
    out.str("");
    return script::RunScenarioFiles(files, options, out);
  }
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

TEST_F(LibraryRunTest, ALibraryThatCannotLoadIsNamed) {
  script::RunnerOptions options;
  options.libraryPath = (dir / "nothing.so").string();
  EXPECT_EQ(script::RunScenarioFiles({"x.scn"}, options, out), 2);
  EXPECT_EQ(out.str().rfind("zid-script: cannot load the module library " + options.libraryPath, 0),
            0u)
      << out.str();
}

}  // namespace
}  // namespace zid::testing
