// Running scenarios: each command drives the window as the user would, checks count as
// passed or failed, failures name file and line, and a step the user could not take stops.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "script/run_fixture.h"

namespace zid::testing {
namespace {

using ScenarioRunTest = RunFixture;

// Run's output holds failure lines only, so empty output with 16 passed means that every one of
// the 16 expect lines held.
TEST_F(ScenarioRunTest, UserActionsReachTheWindowAndChecksReadItBack) {
  const std::string out = Run(R"scn(database demo
open input
expect window.caption "测试窗口"
expect btnDisabled.enabled "false"
focus edtCode
type "12ab3"
expect edtCode.text "123"
expect edtCode.focused "true"
key window Ctrl+S
expect lblResult.caption "saved"
select cboKind "折扣率"
expect lblResult.caption "combo 折扣率"
select FtcTm "商品捆绑"
expect FtcTm.tabindex "1"
check tnbm "0101 一店" on
check tnbm "0102 二店" on
expect tnbm.checked "0101 一店"
check chkAll on
expect chkAll.checked "true"
cell acg_sp 2 1
expect acg_sp.row "1"
cell acg_sp 1 2
select acg_sp "定价"
expect cell acg_sp 1 2 "定价"
expect cell acg_sp 1 1 "0001"
drag Splitter2 20
expect PanelTm.height "120"
click N1
expect lblResult.caption "N1"
expect PMnuXx.items "商品信息\n部门价格"
expect N2.enabled "false"
)scn");
  EXPECT_EQ(out, "");
  EXPECT_EQ(passed, 16);
  EXPECT_EQ(failed, 0);
}

TEST_F(ScenarioRunTest, FailedChecksNameLineExpectedAndActualAndGoOn) {
  const std::string out =
      Run("database demo\n"
          "open modi\n"
          "expect lblResult.caption \"x\\ny\"\n"
          "expect cell acg_sp 9 1 \"\"\n"
          "expect window.caption \"测试窗口\"\n");
  EXPECT_EQ(out,
            "t.scn:3: expected lblResult.caption \"x\\ny\", actual \"\"\n"
            "t.scn:4: expected cell acg_sp 9 1 \"\", actual outside the grid (3 rows x 4 cols)\n");
  EXPECT_EQ(passed, 1);
  EXPECT_EQ(failed, 2);
}

TEST_F(ScenarioRunTest, AStepTheUserCouldNotTakeStopsTheScenario) {
  struct Case {
    const char* step;
    const char* failure;
  };
  const Case cases[] = {
      {"click btnNone", "t.scn:3: expected a control named btnNone in FrmTestmodi, actual none\n"},
      {"click \"无此按钮\"",
       "t.scn:3: expected a control captioned \"无此按钮\" in FrmTestmodi, actual none\n"},
      {"click btnHidden", "t.scn:3: expected to click btnHidden (Button), actual it is hidden\n"},
      {"click btnDisabled",
       "t.scn:3: expected to click btnDisabled (Button), actual it is disabled\n"},
      {"click N2",
       "t.scn:3: expected to click the menu item N2 (MenuItem), actual it is "
       "disabled\n"},
      {"select cboKind \"无\"",
       "t.scn:3: expected an item \"无\" in cboKind (ComboBox), actual "
       "\"定价\", \"折扣率\"\n"},
      {"check tnbm \"03\" on", "t.scn:3: expected a node \"03\" in tnbm (TreeView), actual none\n"},
      {"cell cboKind 1 1", "t.scn:3: expected a grid, actual cboKind (ComboBox)\n"},
      {"expect cboKind.col \"1\"",
       "t.scn:3: expected cboKind.col, actual cboKind (ComboBox) has "
       "no col\n"},
      {"close\nclick btnInfo", "t.scn:4: expected an open window, actual it has closed\n"},
      {"sql \"bad\"",
       "t.scn:3: expected the statement to run, actual near \"bad\": syntax "
       "error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const std::string out =
        Run(std::string("database demo\nopen modi\n") + c.step + "\nexpect no-message\n");
    EXPECT_EQ(out, c.failure);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(passed, 0) << "nothing runs after the step";
  }
}

// Each Run starts without database demo, so nothing can be opened or clicked and closed has
// nothing to check.
TEST_F(ScenarioRunTest, WithoutAWindowOrDatabaseNothingCanAct) {
  EXPECT_EQ(Run("open input\n"),
            "t.scn:1: expected a database to open the window on, actual no database yet: start "
            "the scenario with database demo\n");
  EXPECT_EQ(Run("click btnAsk\n"),
            "t.scn:1: expected an open window, actual none (open one first)\n");
  EXPECT_EQ(Run("expect closed\n"),
            "t.scn:1: expected the window closed, actual no window was opened\n");
}

// Answers are used in the order they were queued: No first, then Yes. The two questions are then
// consumed by the two expect message lines, and no-message passes, for 6 passes in all.
TEST_F(ScenarioRunTest, QuestionsTakeTheQueuedAnswersInTheirOrder) {
  const std::string out = Run(R"scn(database demo
open input
answer "继续" No
answer "继续" Yes
click btnAsk
expect lblResult.caption "no"
click btnAsk
expect lblResult.caption "yes"
expect message "继续吗？" caption "提示"
expect message "继续吗？"
expect no-message
click btnInfo
expect message "已保存" caption "提示"
)scn");
  EXPECT_EQ(out, "");
  EXPECT_EQ(passed, 6);
}

TEST_F(ScenarioRunTest, AnUnansweredQuestionStopsTheScenario) {
  const std::string out = Run("database demo\nopen input\nclick btnAsk\nexpect no-message\n");
  // The failure names the question's text and stops the run before expect no-message.
  EXPECT_EQ(out,
            "t.scn:3: expected an answer for the question \"继续吗？\", actual none queued (queue "
            "one with answer \"TEXT PART\" Yes|No before the command)\n");
  EXPECT_EQ(passed, 0);
}

TEST_F(ScenarioRunTest, AnAnswerTheBoxDoesNotOfferStopsTheScenario) {
  const std::string out =
      Run("database demo\nopen input\nanswer \"继续\" OK\nclick btnAsk\nexpect no-message\n");
  EXPECT_EQ(out,
            "t.scn:3: expected the answer OK among the buttons of \"继续吗？\", actual Yes, No\n");
  EXPECT_EQ(passed, 0);
}

TEST_F(ScenarioRunTest, AnswersNothingUsedAndUncheckedErrorsFailAtTheEnd) {
  const std::string out = Run(R"scn(database demo
open input
answer "删除" Yes
on FrmNever { click btnOk }
file "a.txt"
input cancel
choice "甲"
lookup Enter
click btnError
click btnInfo
)scn");
  EXPECT_EQ(out,
            "t.scn:3: expected a message box containing \"删除\", actual never\n"
            "t.scn:4: expected FrmNever shown modally, actual never\n"
            "t.scn:5: expected a file dialog answered \"a.txt\", actual never\n"
            "t.scn:6: expected an input box cancelled, actual never\n"
            "t.scn:7: expected a choice box answered \"甲\", actual never\n"
            "t.scn:8: expected the lookup list to take a key, actual never\n"
            "t.scn:9: expected no error box, actual \"出错了\" (check it with expect message)\n");
}

// Each block is used by one modal run of its form. The third click has no block queued and reads
// "cancelled". The four checks pass: caption, "张三" and two "cancelled".
TEST_F(ScenarioRunTest, BlocksRunInsideTheModalRunOfTheirForm) {
  const std::string out = Run(R"scn(database demo
open input
on FrmDialog {
  expect window.caption "对话框"
  focus edtName
  type "张三"
  key edtName Enter
}
click btnDialog
expect lblResult.caption "张三"
on FrmDialog { click "返回(&E)" }
click btnDialog
expect lblResult.caption "cancelled"
click btnDialog
expect lblResult.caption "cancelled"
)scn");
  EXPECT_EQ(out, "");
  EXPECT_EQ(passed, 4);
}

TEST_F(ScenarioRunTest, AFailureInsideABlockNamesItsLineAndStops) {
  const std::string out =
      Run("database demo\nopen input\non FrmDialog {\n  click btnNone\n  click btnOk\n}\n"
          "click btnDialog\nexpect lblResult.caption \"cancelled\"\n");
  EXPECT_EQ(out, "t.scn:4: expected a control named btnNone in FrmDialog, actual none\n");
  EXPECT_EQ(passed, 0);
}

// The same "$SCRATCH/sel.txt" is written first and then read back as "saved". 丙 is not among the
// choices and gives "cancelled". That makes 5 passes.
TEST_F(ScenarioRunTest, FilesInputsAndChoicesAnswerTheirDialogs) {
  const std::string out = Run(R"scn(database demo
open input
file "$SCRATCH/sel.txt"
click btnSaveFile
file "$SCRATCH/sel.txt"
click btnFile
expect lblResult.caption "saved"
file cancel
click btnFile
expect lblResult.caption "cancelled"
input "0001"
click btnInput
expect lblResult.caption "0001"
choice "乙"
click btnChoice
expect lblResult.caption "乙"
choice "丙"
click btnChoice
expect lblResult.caption "cancelled"
)scn");
  EXPECT_EQ(out, "");
  EXPECT_EQ(passed, 5);
}

TEST_F(ScenarioRunTest, RelativeFilesAreFoundBesideTheScenario) {
  // No data/a.txt exists, so btnFile falls back to showing the chosen name.
  const std::string out =
      Run("database demo\nopen input\nfile \"data/a.txt\"\nclick btnFile\n"
          "expect lblResult.caption \"data/a.txt\"\n");
  // The scenario "t.scn" has no folder: relative to the working folder.
  EXPECT_EQ(out, "");
}

// Down Down Enter picks the third code, "0003", and hides the list. Esc then leaves "none". That
// makes 3 passes.
TEST_F(ScenarioRunTest, LookupKeysGoToTheListWhileTheWindowWaits) {
  const std::string out = Run(R"scn(database demo
open input
lookup Down Down Enter
click btnLookup
expect lblResult.caption "0003"
expect PopupList.visible "false"
lookup Esc
click btnLookup
expect lblResult.caption "none"
)scn");
  EXPECT_EQ(out, "");
  EXPECT_EQ(passed, 3);
}

TEST_F(ScenarioRunTest, QueriesReadRowsAndFieldsThroughTheCoordinator) {
  const std::string out = Run(R"scn(database demo goods=30 unit=10 today=20240315
sql "update t set a=1"
expect query "select f_bmbm, f_sl from tbbmda" "0101\t12.5\n0102\t"
expect query "bad" ""
expect query "select" "0101"
)scn");
  // A failed query gives its error texts. A result that does not match is shown with its tabs and
  // newlines escaped.
  EXPECT_EQ(out,
            "t.scn:4: expected \"\", actual the query failed: 语法错误\n"
            "t.scn:5: expected \"0101\", actual \"0101\\t12.5\\n0102\\t\"\n");
  ASSERT_EQ(log.demos.size(), 1u);
  EXPECT_EQ(log.demos[0].goods, 30);
  EXPECT_EQ(log.demos[0].unitType, "10");
  EXPECT_EQ(log.demos[0].today, "20240315");
  EXPECT_EQ(log.statements, std::vector<std::string>{"update t set a=1"});
}

TEST_F(ScenarioRunTest, ClosingTellsTheHostAndSettingsLiveInTheScenarioFolder) {
  const std::string out = Run(R"scn(database demo
setting "NormalPrice_grid" "TenorPrice_acg_sp" "200"
expect setting "NormalPrice_grid" "TenorPrice_acg_sp" "200"
expect setting "NormalPrice_grid" "TenorPrice_paneltm" ""
open modi
resize 800 500
close
expect closed
open input
)scn");
  EXPECT_EQ(out,
            "t.scn:4: expected setting [NormalPrice_grid] TenorPrice_paneltm=\"\", actual "
            "missing\n");
  EXPECT_EQ(passed, 2);
  EXPECT_EQ(host.ClosedNotifications(), 2) << "the window left open is closed at the end";
  EXPECT_EQ(std::getenv("ZID_SETTINGS_DIR"), nullptr) << "restored after the scenario";
}

TEST_F(ScenarioRunTest, ReportChecksReadTheLastReportPrintedOrPreviewed) {
  const std::string out = Run(R"scn(database demo
open modi
expect report.title "负毛利"
click btnPrint
expect report.title "负毛利"
expect report.rows "3"
expect report.pages "1"
expect report.printed "true"
click btnPreview
expect report.rows "2"
expect report.printed "true"
)scn");
  EXPECT_EQ(out,
            "t.scn:3: expected report.title \"负毛利\", actual no report was printed or "
            "previewed\n"
            "t.scn:11: expected report.printed \"true\", actual \"false\"\n");
  EXPECT_EQ(passed, 5);
}

}  // namespace
}  // namespace zid::testing
