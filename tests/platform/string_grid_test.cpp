// The string grid's headless behaviour: editing, key filters, refused moves, rows, colours.

#include "platform/string_grid.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/form.h"
#include "platform/scripted_ui.h"

namespace zid {
namespace {

// Each test gets a shown form holding a grid with editing on and "old" in cell (1,1), so edits can
// be seen replacing and restoring it. Column 3 has its last flag set and column 4 uses
// EditorKind::None; a later test expects both to refuse edits. ScriptedUi is installed as the UI,
// so shown messages are recorded.
class GridTest : public ::testing::Test {
 protected:
  GridTest() {
    SetUi(&ui);
    form.Show();
    grid.SetEditingOn(true);
    grid.SetColumn(3, {"只读", 64, TextAlign::Left, EditorKind::Plain, {}, true});
    grid.SetColumn(4, {"无编辑", 64, TextAlign::Left, EditorKind::None});
    grid.SetCell(1, 1, "old");
  }
  // Clears the UI pointer so nothing reaches this fixture's ScriptedUi after it is destroyed.
  ~GridTest() override { SetUi(nullptr); }

  ScriptedUi ui;
  Form form{"FrmTest"};
  // The grid reference points into form, so form must be declared before it; members are built in
  // declaration order.
  StringGrid& grid = form.Add<StringGrid>("acg", 6, 5);
};

// The first typed text replaces the cell, backspace edits the pending text, and Escape puts back
// the value held before editing started.
TEST_F(GridTest, TypingReplacesThenAppendsAndEscRestores) {
  ASSERT_TRUE(grid.UserType("12"));
  EXPECT_EQ(grid.Cell(1, 1), "12");
  EXPECT_TRUE(grid.Editing());
  grid.UserKey(VK_BACK);
  EXPECT_EQ(grid.Cell(1, 1), "1");
  grid.UserKey(VK_ESCAPE);
  EXPECT_EQ(grid.Cell(1, 1), "old");
  EXPECT_FALSE(grid.Editing());
}

// With advance on, Enter commits and moves one column right. From the last column, 5, it wraps to
// column 1 of the next row and skips the fixed column 0.
TEST_F(GridTest, EnterMovesRightAndWrapsToTheNextRow) {
  grid.SetAdvanceOnEnter(true);
  grid.UserType("x");
  grid.UserKey(VK_RETURN);
  EXPECT_EQ(grid.Cell(1, 1), "x");
  EXPECT_FALSE(grid.Editing());
  EXPECT_EQ(grid.Col(), 2);
  grid.SetCurrent(5, 1);
  grid.UserKey(VK_RETURN);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.Row(), 2);
}

TEST_F(GridTest, DiscardedKeyPressLeavesTheText) {
  // Setting ch to 0 discards the key; digits, backspace (8) and Enter pass.
  grid.OnKeyPress = [](Control&, char32_t& ch) {
    if ((ch < U'0' || ch > U'9') && ch != 8 && ch != U'\r') ch = 0;
  };
  grid.UserType("a1b2");
  EXPECT_EQ(grid.Cell(1, 1), "12");
  grid.UserKey(VkOf('Q'));
  EXPECT_EQ(grid.Cell(1, 1), "12");
}

TEST_F(GridTest, CellsThatCannotBeEditedKeepTheirText) {
  grid.OnCanEditCell = [](StringGrid&, int row, int, bool& canEdit) { canEdit = row != 2; };
  struct Case {
    int col, row;
  };
  for (const Case c : {Case{3, 1}, Case{4, 1}, Case{1, 2}}) {
    grid.SetCell(c.col, c.row, "keep");
    ASSERT_TRUE(grid.SetCurrent(c.col, c.row));
    grid.UserType("z");
    EXPECT_EQ(grid.Cell(c.col, c.row), "keep") << c.col << "," << c.row;
    EXPECT_FALSE(grid.Editing());
  }
  EXPECT_FALSE(grid.SetCurrent(0, 1)) << "a fixed column is never current";
}

// Row changing is asked before cell changing, and a refused cell check stops the move even after
// the row event ran. OnRowChanged fires only once a move to a new row is allowed. The handler here
// refuses any move into column 2.
TEST_F(GridTest, RefusedCellChangingKeepsTheCell) {
  std::vector<std::string> events;
  grid.OnRowChanging = [&](StringGrid&, int from, int to, bool&) {
    events.push_back("row " + std::to_string(from) + ">" + std::to_string(to));
  };
  grid.OnCellChanging = [&](StringGrid&, int, int, int newRow, int newCol, bool& allow) {
    events.push_back("cell " + std::to_string(newRow) + "," + std::to_string(newCol));
    allow = newCol != 2;
  };
  grid.OnRowChanged = [&](StringGrid&, int row) { events.push_back("now " + std::to_string(row)); };
  grid.UserKey(VK_RIGHT);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_FALSE(grid.UserClickCell(2, 3));
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_TRUE(grid.UserClickCell(3, 1));
  grid.UserKey(VK_DOWN);
  EXPECT_EQ(events, (std::vector<std::string>{"cell 1,2", "row 1>3", "cell 3,2", "cell 1,3",
                                              "row 1>2", "cell 2,3", "now 2"}));
}

// An exception from the handler counts as a refusal: its message goes to the UI instead of
// escaping UserKey.
TEST_F(GridTest, AnErrorWhileLeavingACellRefusesTheMoveAndIsReported) {
  grid.OnCellChanging = [](StringGrid&, int, int, int, int, bool&) { throw Error("非法时间！"); };
  grid.UserKey(VK_DOWN);
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(ui.ShownTexts(), std::vector<std::string>{"非法时间！"});
}

// Inserting two rows at 2 moves row 3 to row 5 with its text and colour, and the current row
// follows. The merge that started on row 2 is now on row 4. Removing four rows from 1 takes rows 1
// to 4 with that merge, and row 5 becomes row 1.
TEST_F(GridTest, RowsInsertAndRemoveWithTheirCellsColoursAndMerges) {
  grid.SetCell(2, 3, "third");
  grid.SetRowColor(3, clRed);
  grid.MergeCells(1, 2, 2, 1);
  grid.SetCurrent(1, 3);
  grid.InsertRows(2, 2);
  EXPECT_EQ(grid.RowCount(), 7);
  EXPECT_EQ(grid.Cell(2, 5), "third");
  EXPECT_EQ(grid.CellColor(2, 5), clRed);
  EXPECT_EQ(grid.Row(), 5) << "the current row moves with its line";
  ASSERT_NE(grid.MergeAt(2, 4), nullptr);
  grid.RemoveRows(1, 4);  // takes the merged row with it
  EXPECT_EQ(grid.Cell(2, 1), "third");
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_TRUE(grid.Merges().empty());
}

// Between BeginUpdate and EndUpdate, changes are held back and reported as one Layout change.
// Outside an update, each change notifies with its own kind.
TEST_F(GridTest, BulkFillsNotifyOnce) {
  std::vector<Prop> seen;
  grid.Subscribe([&](const Change& c) { seen.push_back(c.prop); });
  grid.BeginUpdate();
  grid.SetRowCount(10001);
  for (int r = 1; r <= 10000; ++r) grid.SetCell(1, r, std::to_string(r));
  grid.EndUpdate();
  EXPECT_EQ(seen, std::vector<Prop>{Prop::Layout});
  seen.clear();
  grid.SetCell(2, 7, "x");
  grid.InsertRows(5, 3);
  EXPECT_EQ(seen, (std::vector<Prop>{Prop::Cells, Prop::RowsInserted}));
}

// A cell colour wins over its row colour, and a row or column colour of its own overrides the grid
// colour. The fixed column 0 draws clBtnFace, and the footer row, the last row here, draws the
// footer colour.
TEST_F(GridTest, ColourPrecedence) {
  grid.SetColor(kWindowColor);
  grid.SetFixedFooters(1);
  grid.SetFooterColor(522476);
  GridColumn coloured = grid.Column(2);
  coloured.color = clSilver;
  grid.SetColumn(2, coloured);
  grid.SetRowColor(2, clYellow);
  grid.SetCellColor(2, 2, clRed);
  struct Case {
    int col, row;
    Color expected;
  };
  for (const Case c : {Case{2, 2, clRed}, Case{1, 2, clYellow}, Case{1, 4, 522476},
                       Case{0, 1, clBtnFace}, Case{2, 1, clSilver}, Case{1, 1, kWindowColor}}) {
    EXPECT_EQ(grid.CellColor(c.col, c.row), c.expected) << c.col << "," << c.row;
  }
  EXPECT_FALSE(grid.SetCurrent(1, 4)) << "the footer row is never current";
}

// A ComboList column ignores typed text and accepts only an item from its list; OnComboChange
// receives the chosen item's index.
TEST_F(GridTest, DropDownListCellsTakeListedItemsOnly) {
  grid.SetColumn(2, {"价格方式", 64, TextAlign::Right, EditorKind::ComboList, {"定价", "折扣率"}});
  int chosen = -1;
  grid.OnComboChange = [&](StringGrid&, int, int, int index) { chosen = index; };
  grid.SetCurrent(2, 1);
  grid.UserType("abc");
  EXPECT_EQ(grid.Cell(2, 1), "");
  EXPECT_FALSE(grid.UserChooseItem("其它"));
  EXPECT_TRUE(grid.UserChooseItem("折扣率"));
  EXPECT_EQ(grid.Cell(2, 1), "折扣率");
  EXPECT_EQ(chosen, 1);
}

}  // namespace
}  // namespace zid
