// Flat boxes: captions and buttons, answers, and colours from "ColorOption".

#include "dialogs/flat_dialog.h"

#include "dialogs/settings_sandbox.h"

namespace zid {
namespace {

// Checks the flat message, confirm, input and choice boxes through the scripted UI that
// SettingsSandbox installs. Each test queues the user's answers on `ui` before calling a box, then
// reads back what the box requested or showed. FlatMessageRequest builds captions, icons and
// buttons. FlatConfirm, FlatInputQuery and FlatChooseQuery report whether the user confirmed and
// write the value back only then. Colours come from the ColorOption section of the sandbox
// settings file, and the module colours are cleared before and after the colour test so it starts
// and ends with none held.
class FlatBoxes : public SettingsSandbox {};

// Each message type maps to a caption and an icon, and Custom takes the application title as its
// caption. Buttons come out in a fixed order whatever the order of the flags: mbNo | mbYes shows
// Yes first, and mbCancel | mbOK | mbHelp shows OK, Cancel, Help, with Help answering None.
TEST_F(FlatBoxes, CaptionsIconsAndButtons) {
  struct Case {
    MsgDlgType type;
    MsgDlgButtons buttons;
    const char* caption;
    MsgIcon icon;
    std::vector<MsgButton> shown;
  };
  // Set so that the Custom case can show it as its caption.
  SetApplicationTitle("定价");
  const Case cases[] = {
      {MsgDlgType::Warning, mbOK, "警告", MsgIcon::Warning, {{"确认(&O)", MsgAnswer::Ok}}},
      {MsgDlgType::Error, mbOK, "错误", MsgIcon::Error, {{"确认(&O)", MsgAnswer::Ok}}},
      {MsgDlgType::Information, mbOK, "信息", MsgIcon::Information, {{"确认(&O)", MsgAnswer::Ok}}},
      {MsgDlgType::Confirmation,
       mbNo | mbYes,
       "询问",
       MsgIcon::Question,
       {{"是(&Y)", MsgAnswer::Yes}, {"不(&N)", MsgAnswer::No}}},
      {MsgDlgType::Custom,
       mbCancel | mbOK | mbHelp,
       "定价",
       MsgIcon::None,
       {{"确认(&O)", MsgAnswer::Ok}, {"放弃(&C)", MsgAnswer::Cancel}, {"&Help", MsgAnswer::None}}},
  };
  for (const auto& c : cases) {
    const MessageBoxRequest r = FlatMessageRequest("文本", c.type, c.buttons);
    EXPECT_EQ(r.caption, c.caption);
    EXPECT_EQ(r.icon, c.icon);
    EXPECT_EQ(r.customButtons, c.shown);
    // Enter and Escape map to Ok and Cancel for every type, even where no such button is shown.
    EXPECT_EQ(r.enterAnswer, MsgAnswer::Ok);
    EXPECT_EQ(r.escapeAnswer, MsgAnswer::Cancel);
  }
}

TEST_F(FlatBoxes, OnlyYesConfirms) {
  struct Case {
    MsgAnswer answer;
    bool confirmed;
  };
  // Only Yes counts as confirmation; No, Ok, Cancel and a dismissed box (None) all give false.
  for (const Case c :
       {Case{MsgAnswer::Yes, true}, Case{MsgAnswer::No, false}, Case{MsgAnswer::Ok, false},
        Case{MsgAnswer::Cancel, false}, Case{MsgAnswer::None, false}}) {
    ui.QueueAnswer("删除", c.answer);
    EXPECT_EQ(FlatConfirm("删除吗？"), c.confirmed);
  }
}

TEST_F(FlatBoxes, InputAndChoiceChangeTheirValueOnlyWhenConfirmed) {
  std::string value = "20080115";
  // nullopt is the user cancelling the input box, so the value must stay as it was.
  ui.QueueInput(std::nullopt);
  EXPECT_FALSE(FlatInputQuery("日期", "请输入", value));
  EXPECT_EQ(value, "20080115");
  ui.QueueInput("20080201");
  EXPECT_TRUE(FlatInputQuery("日期", "请输入", value));
  EXPECT_EQ(value, "20080201");
  EXPECT_EQ(ui.Inputs().back().value, "20080115") << "the box opens with the old value";

  std::string chosen = "200801";
  ui.QueueChoice("199901");  // typed, not listed
  // A typed text that is not among the items is refused even though the box was confirmed, so
  // chosen keeps 200801 through this call and the cancelled one after it.
  EXPECT_FALSE(FlatChooseQuery("年月", "请选择", {"200802", "200801"}, chosen, 1));
  ui.QueueChoice(std::nullopt);
  EXPECT_FALSE(FlatChooseQuery("年月", "请选择", {"200802", "200801"}, chosen));
  EXPECT_EQ(chosen, "200801");
  ui.QueueChoice("200802");
  EXPECT_TRUE(FlatChooseQuery("年月", "请选择", {"200802", "200801"}, chosen));
  EXPECT_EQ(chosen, "200802");
  EXPECT_EQ(ui.Choices().back().chosen, "200802") << "the first item starts selected";
}

TEST_F(FlatBoxes, ColoursComeFromTheSettingsFile) {
  // Clears the module colours so that the first box must load them from the settings file, which
  // has no ColorOption keys yet; 15528176 and clGreen are therefore the defaults.
  ModuleFlatColors() = {};
  FlatInformation("默认");
  EXPECT_EQ(ui.Shown().back().backColor, 15528176u) << "message boxes always reload backcolor";
  EXPECT_EQ(ui.Shown().back().borderColor, clGreen);

  // linecolor alone does not change the input box border while colorstyle is unset (0); after
  // colorstyle is set to 1, both the border and the back colour come from the file.
  SetOption("backcolor", "255");
  SetOption("linecolor", "65280");
  std::string value;
  FlatInputQuery("c", "p", value);
  EXPECT_EQ(ui.Inputs().back().borderColor, clGreen) << "colorstyle 0 keeps the border";
  SetOption("colorstyle", "1");
  FlatInputQuery("c", "p", value);
  EXPECT_EQ(ui.Inputs().back().borderColor, 65280u);
  EXPECT_EQ(ui.Inputs().back().backColor, 255u);
  // Cleared again so that the colours loaded here do not reach later tests in the same process.
  ModuleFlatColors() = {};
}

}  // namespace
}  // namespace zid
