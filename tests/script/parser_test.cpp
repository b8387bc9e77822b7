// Reading scenario files: commands, blocks, texts, and a clear message for a bad line.

#include <gtest/gtest.h>

#include "script/scenario.h"

namespace zid::script {
namespace {

// Covers a UTF-8 byte order mark, whole-line and trailing comments, a blank line, a one-line block
// split by ";", a nested block, escapes in a text and a CRLF line ending.
TEST(ScenarioParser, ReadsCommandsBlocksAndTexts) {
  const Scenario s = ParseScenario(
      "\xEF\xBB\xBF# a comment line\n"
      "database demo goods=20 unit=10   # trailing comment\n"
      "\n"
      "on FrmSelectBM { check tnbm \"0101 一店\" on; click btnok }\n"
      "on FrmTjlx {\n"
      "  on FrmInner { click \"返回(&E)\" }\n"
      "  type \"say \\\"hi\\\" \\\\ a#b\\r\\n\\tc\"\n"
      "}\n"
      "expect \"返回(&E)\".Enabled \"false\"\r\n",
      "x.scn");
  // Comments and blank lines give no command, and each on-block counts as one command holding its
  // body, so there are 4 in all.
  ASSERT_EQ(s.commands.size(), 4u);
  EXPECT_EQ(s.file, "x.scn");
  const Command& db = s.commands[0];
  EXPECT_EQ(db.line, 2);
  EXPECT_EQ(db.verb, "database");
  ASSERT_EQ(db.args.size(), 3u);
  // The spaces and "# trailing comment" are dropped, which leaves three arguments.
  EXPECT_EQ(db.args[2].text, "unit=10");

  const Command& one = s.commands[1];
  EXPECT_EQ(one.line, 4);
  // The ";" splits the one-line block into check and click.
  ASSERT_EQ(one.body.size(), 2u);
  EXPECT_EQ(one.body[0].args[1].text, "0101 一店");
  EXPECT_TRUE(one.body[0].args[1].quoted);
  EXPECT_EQ(one.body[1].verb, "click");

  const Command& nested = s.commands[2];
  ASSERT_EQ(nested.body.size(), 2u);
  EXPECT_EQ(nested.body[0].body.at(0).args[0].text, "返回(&E)");
  EXPECT_EQ(nested.body[1].line, 7);
  // Escapes are decoded, and a "#" inside quotes is part of the text, not a comment.
  EXPECT_EQ(nested.body[1].args[0].text, "say \"hi\" \\ a#b\r\n\tc");

  const Command& expect = s.commands[3];
  EXPECT_EQ(expect.line, 9);
  EXPECT_EQ(expect.args[0].text, "返回(&E)");
  // A quoted name followed by ".Enabled" keeps the name as text and the rest as suffix. The
  // trailing "\r" is dropped.
  EXPECT_EQ(expect.args[0].suffix, ".Enabled");
}

TEST(ScenarioParser, AcceptsEveryCommandOfTheGuide) {
  const char* lines[] = {
      "database demo",
      "database demo goods=2000 unit=01 today=20240315",
      "sql \"update tbSysMsg set f_csz='1'\"",
      "open input",
      "open modi operator=8003",
      "close",
      "click btnbm",
      "click \"返回(&E)\"",
      "dblclick dgdView 0",
      "key acg_sp Enter",
      "key window Ctrl+Shift+B Esc",
      "focus acg_bm",
      "cell acg_sp 1 2",
      "cell dgdView 0 f_djh",
      "type \"6901\"",
      "select FtcTm \"商品捆绑\"",
      "check tnbm \"0101 一店\" off",
      "check chkAll on",
      "drag Splitter1 -20",
      "resize 800 500",
      "answer \"确认\" Yes",
      "answer \"删除\" cancel",
      "file \"data/import.txt\"",
      "file cancel",
      "input \"0001\"",
      "input cancel",
      "choice \"202403\"",
      "choice cancel",
      "lookup Down Enter",
      "setting \"NormalPrice_grid\" \"TenorPrice_acg_sp\" \"abc\"",
      "expect cell acg_sp 1 1 \"\"",
      "expect btnSaveBill.enabled \"true\"",
      "expect window.caption \"限时限量定价单录入\"",
      "expect message \"没有单据可修改！\"",
      "expect message \"x\" caption \"提示\"",
      "expect no-message",
      "expect query \"select 1\" \"1\"",
      "expect closed",
      "expect setting \"NormalPrice_grid\" \"TenorPrice_acg_sp\" \"152\"",
      "expect report.title \"负毛利\"",
      "expect report.pages \"2\"",
      "expect report.rows \"120\"",
      "expect report.printed \"false\"",
  };
  // Each line is parsed alone as a whole scenario, and only its acceptance is checked.
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    EXPECT_NO_THROW(ParseScenario(line, "x.scn"));
  }
}

TEST(ScenarioParser, NamesTheFileAndLineOfABadLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"click", "x.scn:1: usage: click NAME"},
      {"\n\nfrobnicate btn", "x.scn:3: unknown command \"frobnicate\""},
      {"type \"open", "x.scn:1: text without its closing \""},
      {"type \"a\\qb\"", "x.scn:1: unknown escape \\q in a text (use \\\" \\\\ \\n \\r or \\t)"},
      {"type abc", "x.scn:1: usage: type \"TEXT\" (the text goes in quotes)"},
      {"key acg_sp Ctrl+Foo",
       "x.scn:1: unknown key \"Ctrl+Foo\" (keys are written like Enter, "
       "Esc, F2, Down, A, Ctrl+S, Ctrl+Shift+B)"},
      {"open both", "x.scn:1: usage: open input|modi [operator=CODE]"},
      {"database demo goods=0", "x.scn:1: goods= needs a number above 0"},
      {"database demo colour=red",
       "x.scn:1: unknown option colour= (usage: database demo "
       "[goods=N] [unit=CODE] [today=YYYYMMDD])"},
      {"database demo today=2024", "x.scn:1: today= needs a date YYYYMMDD"},
      {"answer \"x\" Maybe", "x.scn:1: usage: answer \"TEXT PART\" Yes|No|OK|Cancel|Enter|Esc"},
      {"clipboard", "x.scn:1: usage: clipboard \"TEXT\""},
      {"expect beeps \"one\"", "x.scn:1: usage: expect beeps \"N\" (N is a number)"},
      {"expect btn.colour \"1\"",
       "x.scn:1: unknown property \"colour\" (known: enabled, visible, "
       "readonly, text, caption, hint, down, checked, focused, "
       "rowcount, colcount, row, col, tabindex, itemindex, items, left, "
       "top, width, height)"},
      {"expect report.colour \"1\"",
       "x.scn:1: usage: expect report.title|pages|rows|printed|count \"VALUE\""},
      {"expect report.pages 2",
       "x.scn:1: usage: expect report.title|pages|rows|printed|count "
       "\"VALUE\" (the text goes in quotes)"},
      {"expect cell acg_sp x 1 \"\"",
       "x.scn:1: usage: expect cell GRID ROW COL \"TEXT\" (ROW is "
       "a number)"},
      {"expect something",
       "x.scn:1: usage: expect cell|message|no-message|query|closed|setting|progress|beeps "
       "... or expect NAME.PROPERTY \"VALUE\""},
      {"on FrmX {\nclick a\n", "x.scn:1: the block of \"on FrmX {\" is never closed"},
      {"click a }", "x.scn:1: \"}\" without its on FORMNAME {"},
      {"click a {", "x.scn:1: \"{\" stands only after on FORMNAME"},
      {"on FrmX", "x.scn:1: usage: on FORMNAME { commands }"},
      {"on FrmX { open input }", "x.scn:1: open cannot stand inside an on FORM { } block"},
      {"\"click\" a", "x.scn:1: a command starts with its name, not with a text"},
      {"click \"a\"b", "x.scn:1: unexpected \"b\" after a text in quotes"},
      {"click a\"b\"", "x.scn:1: a text in quotes must stand apart from \"a\""},
      {"click ok\ntype \"\xC3\x28\"", "x.scn:2: the line is not UTF-8 text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseScenario(c.text, "x.scn");
      // Reached only when the text is read without throwing, which counts as a failure.
      ADD_FAILURE() << "read without error";
    } catch (const ScenarioError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(ScenarioParser, AMissingFileIsNamed) {
  try {
    ReadScenarioFile("/nonexistent/x.scn");
    ADD_FAILURE() << "read without error";
  } catch (const ScenarioError& e) {
    EXPECT_EQ(std::string(e.what()), "/nonexistent/x.scn: no such scenario file");
    // A missing file has no line, and Line() gives 0.
    EXPECT_EQ(e.Line(), 0);
  }
}

}  // namespace
}  // namespace zid::script
