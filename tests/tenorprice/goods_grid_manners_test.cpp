// What the goods grid shows a clerk: the highlight on the current line wherever the keys
// move it, line numbers over every line after inserting and deleting, and the operator's
// name in the bottom bar whatever the goods tree panel does.

#include <gtest/gtest.h>

#include "tenorprice/grid_columns.h"
#include "tenorprice/window_fixture.h"

namespace zid::testing {
namespace {

constexpr Color kCurrentRowColor = 6218209;

class GoodsGridManners : public WindowTest {
 protected:
  TFrmTenorPrice* OpenBill(int goods) {
    server.bills = {SampleBill("0000000001", goods)};
    TFrmTenorPrice* w = Open(kModeModi);
    EXPECT_NE(w, nullptr);
    return w;
  }
  static std::vector<std::string> LineNumbers(const StringGrid& g, int rows) {
    std::vector<std::string> out;
    for (int r = 1; r <= rows; ++r) out.push_back(g.Cell(sp::kLineNo, r));
    return out;
  }
};

TEST_F(GoodsGridManners, TheHighlightFollowsTheKeys) {
  TFrmTenorPrice* w = OpenBill(3);
  StringGrid& g = *w->acg_sp;
  ASSERT_TRUE(g.UserClickCell(sp::kName, 2));
  for (const auto& [key, row] :
       {std::pair{VK_UP, 1}, std::pair{VK_DOWN, 2}, std::pair{VK_DOWN, 3}}) {
    g.UserKey(key);
    ASSERT_EQ(g.Row(), row);
    for (int r = 1; r <= 4; ++r) {
      EXPECT_EQ(g.CellColor(sp::kName, r) == kCurrentRowColor, r == row)
          << "row " << r << " with row " << row << " current";
    }
  }
}

// An inserted line is a line: deleting above it renumbers every line below it too.
TEST_F(GoodsGridManners, EveryLineIsRenumbered) {
  TFrmTenorPrice* w = OpenBill(3);
  StringGrid& g = *w->acg_sp;
  ASSERT_TRUE(g.UserClickCell(sp::kName, 2));
  w->btnInsert->UserClick();
  EXPECT_EQ(LineNumbers(g, 5), (std::vector<std::string>{"1", "2", "3", "4", ""}));
  EXPECT_EQ(g.Cell(sp::kCode, 2), "");

  ASSERT_TRUE(g.UserClickCell(sp::kName, 1));
  ui.QueueAnswer("你确实要删除当前行商品定价吗？", MsgAnswer::Yes);
  w->btnDelete->UserClick();
  EXPECT_EQ(LineNumbers(g, 4), (std::vector<std::string>{"1", "2", "3", ""}));
  EXPECT_EQ(g.Cell(sp::kCode, 1), "") << "the inserted line moved up";
}

TEST_F(GoodsGridManners, TheOperatorsNameStaysInTheBottomBar) {
  TFrmTenorPrice* w = OpenBill(1);
  for (bool shown : {true, false}) {
    w->tbnsp->UserClick();
    ASSERT_EQ(w->PanelRight->Visible(), shown);
    EXPECT_EQ(w->Panel3->Left() + w->Panel3->Width(), w->PanelB->Width()) << shown;
  }
}

}  // namespace
}  // namespace zid::testing
