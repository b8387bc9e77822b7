/*
 * Tests ShowCoorError against a ScriptedUi that records message boxes instead of showing them. The
 * joined text is the prefix and every reply text, each separated by CRLF, with an unknown-error
 * line when the reply holds no usable text. A nonzero owner gets exactly one error box holding
 * that text, and owner 0 only builds the text.
 */
#include "common/coor_error.h"

#include <gtest/gtest.h>

#include "platform/scripted_ui.h"

namespace zid {
namespace {

class ShowCoorErrorTest : public ::testing::Test {
 protected:
  // The previous UI is kept and put back in TearDown, so later tests see the UI they started with.
  void SetUp() override { previous_ = SetUi(&ui_); }
  void TearDown() override { SetUi(previous_); }

  ScriptedUi ui_;
  UiServices* previous_ = nullptr;
};

TEST_F(ShowCoorErrorTest, PrefixAndEveryReplyTextOnItsOwnLine) {
  const Variant reply = Variant::TextArray({"单据已被删除", "请刷新"});
  const std::string text = ShowCoorError(7, reply, "保存单据时出错！");
  EXPECT_EQ(text, "保存单据时出错！\r\n单据已被删除\r\n请刷新");
  ASSERT_EQ(ui_.Shown().size(), 1u);
  const MessageBoxRequest& box = ui_.Shown()[0];
  EXPECT_EQ(box.owner, 7u);
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.caption, "错误");
  EXPECT_EQ(box.icon, MsgIcon::Error);
  EXPECT_EQ(box.buttons, MsgButtons::Ok);
}

TEST_F(ShowCoorErrorTest, ReplyThatIsNoArrayOfTexts) {
  EXPECT_EQ(ShowCoorError(1, Variant("x"), "保存单据时出错！"), "保存单据时出错！\r\n未知错误！");
  EXPECT_EQ(ShowCoorError(1, Variant(), ""), "未知错误！");
  // Texts before an element that is no text are kept.
  Variant reply = Variant::MakeArray(1, 3);
  reply[1] = "第一条";
  reply[2] = Variant::MakeArray(0, 0);
  EXPECT_EQ(ShowCoorError(1, reply, ""), "第一条\r\n未知错误！");
  // An empty reply without prefix still says something.
  EXPECT_EQ(ShowCoorError(1, Variant::TextArray({}), ""), "未知错误！");
  // Every call above passed owner 1, so each of the four produced one box.
  EXPECT_EQ(ui_.Shown().size(), 4u);
}

TEST_F(ShowCoorErrorTest, NoOwnerBuildsTheTextOnly) {
  EXPECT_EQ(ShowCoorError(0, Variant::TextArray({"a"}), ""), "a");
  EXPECT_TRUE(ui_.Shown().empty());
}

}  // namespace
}  // namespace zid
