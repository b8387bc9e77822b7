// Left and Right never stop on a hidden column; the column chooser's rules.

#include "grids/column_grid.h"

#include <gtest/gtest.h>

#include "dialogs/choose_fields.h"
#include "platform/form.h"
#include "platform/scripted_ui.h"

namespace zid {
namespace {

// Checks how TAdvColumnGrid moves the current column on Left and Right past hidden columns, and
// how its column chooser builds and applies its list. ArrowCase rows drive one parameterised test,
// each on a fresh grid, including cases that stay put when only hidden columns lie ahead.
// ChooserTest sets up a five-column grid with two header rows and two columns tagged 1, and
// installs the scripted UI that answers the chooser dialog. A last test checks how equal header
// cells are merged.
struct ArrowCase {
  const char* name;
  int fixedCols;
  std::vector<int> hidden;
  int start;
  KeyCode key;
  int expected;
};

class ArrowKeys : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(ArrowKeys, SkipHiddenColumns) {
  const ArrowCase& c = GetParam();
  Form form("FrmTest");
  form.Show();
  auto& grid = form.Add<TAdvColumnGrid>("acg", 8, 4);
  grid.SetFixedCols(c.fixedCols);
  // The column comes first, and row 1 is the current row.
  grid.SetCurrent(c.start, 1);
  for (int h : c.hidden) grid.SetColumnVisible(h, false);
  grid.UserKey(c.key);
  EXPECT_EQ(grid.Col(), c.expected);
}

// From 4 with columns 5 to 7 hidden there is no visible column ahead, so the current column stays
// 4. With one fixed column and columns 1 and 2 hidden, 3 is the first visible scrollable column,
// so Left stays at 3. With no fixed columns and column 0 hidden, Left from 1 stays at 1.
INSTANTIATE_TEST_SUITE_P(
    Grid, ArrowKeys,
    ::testing::Values(ArrowCase{"RightOverOne", 1, {3}, 2, VK_RIGHT, 4},
                      ArrowCase{"RightOverSeveral", 1, {3, 4, 5}, 2, VK_RIGHT, 6},
                      ArrowCase{"LeftOverSeveral", 1, {3, 4, 5}, 6, VK_LEFT, 2},
                      ArrowCase{"RightBeforeTrailingHiddenStays", 1, {5, 6, 7}, 4, VK_RIGHT, 4},
                      ArrowCase{"LeftAtFirstScrollableTurnsBack", 1, {1, 2}, 3, VK_LEFT, 3},
                      ArrowCase{"NoFixedHiddenColumnZeroLeftToTheRight", 0, {0}, 1, VK_LEFT, 1},
                      ArrowCase{"VisibleNeighbour", 1, {5}, 2, VK_RIGHT, 3}),
    [](const auto& param) { return std::string(param.param.name); });

// Right from 2 would skip the hidden column 3 and land on 4, but the OnCellChanging handler
// refuses column 4, so the move is undone and the current column stays 2.
TEST(ArrowKeys, ARefusedMovePastAHiddenColumnGoesBack) {
  Form form("FrmTest");
  form.Show();
  auto& grid = form.Add<TAdvColumnGrid>("acg", 6, 3);
  grid.SetColumnVisible(3, false);
  grid.SetCurrent(2, 1);
  grid.OnCellChanging = [](StringGrid&, int, int, int, int newCol, bool& allow) {
    allow = newCol != 4;
  };
  grid.UserKey(VK_RIGHT);
  EXPECT_EQ(grid.Col(), 2);
}

class ChooserTest : public ::testing::Test {
 protected:
  ChooserTest() {
    SetUi(&ui);
    form.Show();
    grid.SetFixedRows(2);
    // Each header is also written into the second header row. Columns 2 and 3 then get a different
    // second-row text, and columns 3 and 4 are tagged 1, with 3 also hidden.
    const char* headers[] = {"序号", "部门编码", "升降标志", "升降标志4", "39"};
    for (int c = 0; c < 5; ++c) {
      grid.SetColumnHeader(c, headers[c]);
      grid.SetCell(c, 1, headers[c]);
    }
    grid.SetCell(2, 1, "限时限量价格");
    grid.SetCell(3, 1, "售价");
    grid.SetColumnVisible(3, false);
    grid.SetColumnTag(3, 1);
    grid.SetColumnTag(4, 1);
  }
  ~ChooserTest() override { SetUi(nullptr); }
  ScriptedUi ui;
  Form form{"FrmTenorPrice"};
  TAdvColumnGrid& grid = form.Add<TAdvColumnGrid>("acg_bm", 5, 5);
};

// Columns tagged 1 are left out. An item shows top|second only where the two header rows differ,
// as in 升降标志|限时限量价格. Unchecking 序号 and pressing OK hides column 0, while column 3 keeps its hidden
// state.
TEST_F(ChooserTest, OffersUnflaggedColumnsWithTheirSecondHeaderRow) {
  std::vector<std::string> items;
  ui.OnModal("FrmChooseFields", [&](Form& f) {
    auto& d = dynamic_cast<TFrmChooseFields&>(f);
    for (int i = 0; i < d.ltvChoose->Count(); ++i) items.push_back(d.ltvChoose->ItemText(i));
    d.ltvChoose->UserSetChecked(0, false);
    d.btnOk->UserClick();
  });
  EXPECT_TRUE(grid.ChooseColumns());
  EXPECT_EQ(items, (std::vector<std::string>{"序号", "部门编码", "升降标志|限时限量价格"}));
  EXPECT_FALSE(grid.Column(0).visible);
  EXPECT_FALSE(grid.Column(3).visible) << "a flagged column stays as the window set it";
}

// None unchecks every item. Cancel then leaves all columns as they were and returns false, while
// OK accepts the empty choice and hides all three offered columns.
TEST_F(ChooserTest, HidingEveryColumnIsAcceptedAndCancelChangesNothing) {
  ui.OnModal("FrmChooseFields", [](Form& f) {
    f.FindAs<Button>("btnNone")->UserClick();
    f.FindAs<Button>("btnCancel")->UserClick();
  });
  EXPECT_FALSE(grid.ChooseColumns());
  EXPECT_TRUE(grid.Column(0).visible);
  ui.OnModal("FrmChooseFields", [](Form& f) {
    f.FindAs<Button>("btnNone")->UserClick();
    f.FindAs<Button>("btnOk")->UserClick();
  });
  EXPECT_TRUE(grid.ChooseColumns());
  for (int c : {0, 1, 2}) EXPECT_FALSE(grid.Column(c).visible) << c;
}

// Runs of equal top-row text merge across first, and then columns whose two header rows match
// merge downwards. Columns 3 and 4 share 价格 on top, giving {3,0,2,1}, and column 3 is not merged
// down as well. 序号 and 部门编码 repeat in row 1, giving {0,0,1,2} and {1,0,1,2}. The empty column 5
// and the differing column 2 do not merge.
TEST(HeaderMerges, AcrossFirstThenDown) {
  TAdvColumnGrid grid("acg_bm", 6, 4);
  grid.SetFixedRows(2);
  const char* top[] = {"序号", "部门编码", "升降标志", "价格", "价格", ""};
  const char* second[] = {"序号", "部门编码", "限时限量价格", "价格", "售价", ""};
  for (int c = 0; c < 6; ++c) {
    grid.SetColumnHeader(c, top[c]);
    grid.SetCell(c, 1, second[c]);
  }
  grid.MergeEqualHeaders();
  EXPECT_EQ(grid.Merges(), (std::vector<CellRange>{{3, 0, 2, 1}, {0, 0, 1, 2}, {1, 0, 1, 2}}));
}

}  // namespace
}  // namespace zid
