// The pop-up list: creation, preparation and placement, and the keys and clicks on it.

#include <gtest/gtest.h>

#include "lookup/goods_sql.h"
#include "lookup_fixture.h"

namespace zid::test {
namespace {

// Scripted answers for two name searches and for what walking down from their rows asks for.
// Anything unanswered gets an empty packet.
class PopupListTest : public LookupFixture {
 protected:
  PopupListTest() {
    // Names with "食": a category node and a leaf; the node has two leaves under it.
    answers[GoodsByNameSql("SQLSERVER", "食")] =
        GoodsPacket({{"01", "食品", 0, 1}, {"0201", "食用油", 1, 2, "", 12.5}});
    // The chosen-row statement for node 01, and its level-2 children: two leaves, with 0102
    // carrying a second unit and ratio 6.
    answers[GoodsChosenSql("SQLSERVER", "01")] = GoodsPacket({{"01", "食品", 0, 1}});
    answers[GoodsLevelSql(2, "01")] =
        GoodsPacket({{"0101", "面包", 1, 2, "", 3}, {"0102", "牛奶", 1, 2, "", 4, 6, "箱"}});
    answers[GoodsChosenSql("SQLSERVER", "0102")] =
        GoodsPacket({{"0102", "牛奶", 1, 2, "", 4, 6, "箱"}});
    answers[GoodsChosenSql("SQLSERVER", "0201")] = GoodsPacket({{"0201", "食用油", 1, 2}});
    // A node with nothing under it, and one with a single leaf.
    answers[GoodsByNameSql("SQLSERVER", "空")] =
        GoodsPacket({{"03", "空类", 0, 1}, {"04", "单品类", 0, 1}});
    // 03 has no level-2 answer, so walking down from it yields an empty list.
    answers[GoodsChosenSql("SQLSERVER", "03")] = GoodsPacket({{"03", "空类", 0, 1}});
    answers[GoodsChosenSql("SQLSERVER", "04")] = GoodsPacket({{"04", "单品类", 0, 1}});
    // The single leaf of 04 is fetched by its record statement when it is taken at once.
    answers[GoodsLevelSql(2, "04")] = GoodsPacket({{"0401", "唯一", 1, 2}});
    answers[GoodsRecordSql("SQLSERVER", "0401")] =
        GoodsPacket({{"0401", "唯一", 1, 2, "", 9, 12, "件"}});
  }
};

TEST_F(PopupListTest, CreationAsksForTheDialectAndSaysSoWhenItCannot) {
  // An unknown dialect name is kept unchanged.
  dialect = "INFORMIX";
  EXPECT_EQ(Dream().Dialect(), "INFORMIX") << "stored as the server gives it";
  EXPECT_FALSE(Dream().ListVisible());
  EXPECT_TRUE(ui.Shown().empty());

  // Every call now throws, so a new object cannot read the dialect. It falls back to SQL Server
  // and warns once, with the form as owner.
  coor->SetHandler([](std::int32_t, std::span<Variant>) -> Variant { throw Error("断开"); });
  TDreamClass broken(ComPtr<ICoorDisp>(coor.Get()), form.Handle());
  EXPECT_EQ(broken.Dialect(), "SQLSERVER");
  ASSERT_EQ(ui.Shown().size(), 1u);
  EXPECT_EQ(ui.Shown()[0].text, "获取数据库类型失败!");
  EXPECT_EQ(ui.Shown()[0].caption, "警告");
  EXPECT_EQ(ui.Shown()[0].icon, MsgIcon::Warning);
  EXPECT_EQ(ui.Shown()[0].owner, form.Handle());
}

TEST_F(PopupListTest, ListIsPlacedInsideTheParentsRightAndBottomEdges) {
  // 94 units of 7 pixels wide, 150 high, in a parent of 800 x 400.
  const struct {
    int parentWidth, left, top;
    Rect expected;
  } cases[] = {
      {800, 10, 20, {10, 20, 658, 150}},      // fits
      {800, 300, 20, {142, 20, 658, 150}},    // flush with the right edge
      {800, 10, 300, {10, 250, 658, 150}},    // flush with the bottom edge
      {800, 142, 250, {142, 250, 658, 150}},  // exactly touching both edges
      {600, 10, 20, {-58, 20, 658, 150}},     // wider than the parent
  };
  // A right edge past the parent moves left to width - 658, giving 800 - 658 = 142. A bottom past
  // 400 moves top to 400 - 150 = 250. In a 600-wide parent left becomes 600 - 658 = -58.
  for (const auto& c : cases) {
    panel->SetWidth(c.parentWidth);
    Lookup(kGoodsByName, "食", c.left, c.top);
    EXPECT_EQ(List().Bounds(), c.expected) << c.parentWidth << " " << c.left << "," << c.top;
    EXPECT_EQ(List().Parent(), panel);
    // Esc closes the list before the next case.
    List().UserKey(VK_ESCAPE);
  }
}

TEST_F(PopupListTest, ColumnsAndWidthFollowTheModeAndTheStockSwitch) {
  // Only the prefix statement is answered, with two leaves so that the list opens.
  answers[GoodsByNumberSql("SQLSERVER", "69", false)] =
      GoodsPacket({{"0101", "面包", 1, 2, "691"}, {"0102", "牛奶", 1, 2, "692"}});
  // Widths are in units of 7 pixels: 94 for names, 10 more for a stock switch other than "0" (104,
  // 119), and 15 more for the number column (109).
  const struct {
    int kind;
    std::string stock;  // "" for no "lxckkc" row
    bool stockColumn;
    int width;
  } cases[] = {
      {kGoodsByName, "", false, 94 * 7},
      {kGoodsByName, "1", true, 104 * 7},
      {kGoodsByNumber, "0", false, 109 * 7},
      // A switch neither "0" nor "1" widens the list but shows no stock column.
      {kGoodsByNumber, "2", false, 119 * 7},
  };
  for (const auto& c : cases) {
    // "DQNY" in upper case still supplies the year and month.
    params = c.stock.empty() ? ParamPacket({{"dqny", "202612"}})
                             : ParamPacket({{"DQNY", "202612"}, {"lxckkc", c.stock}});
    Lookup(c.kind, c.kind == kGoodsByName ? "食" : "69");
    SCOPED_TRACE(c.kind);
    SCOPED_TRACE(c.stock);
    // Without an lxckkc row the switch reads as "0".
    EXPECT_EQ(Dream().StockInLookup(), c.stock.empty() ? "0" : c.stock);
    std::vector<ListColumn> columns{{"商品编码", 105}};
    if (c.kind == kGoodsByNumber) columns.push_back({"商品货号", 105});
    columns.insert(columns.end(),
                   {{"商品名称", 175}, {"商品规格", 140}, {"零售单价", 70}, {"生产厂商", 140}});
    if (c.stockColumn) columns.push_back({"库存数量", 70});
    EXPECT_EQ(List().Columns(), columns);
    EXPECT_EQ(List().Width(), c.width);
    EXPECT_EQ(List().Style(), ViewStyle::Report);
    EXPECT_FALSE(List().ColumnClick());
    EXPECT_EQ(List().GetColor(), clWhite);
    EXPECT_EQ(List().GetFont().name, "宋体");
    EXPECT_EQ(List().GetFont().charset, 134);
    List().UserKey(VK_ESCAPE);
  }
}

TEST_F(PopupListTest, ShownListHasFocusAndItsFirstRowSelected) {
  // The list opens at level 0 with the focus and the first row selected, and accepts nothing yet.
  Lookup(kGoodsByName, "食");
  ASSERT_TRUE(Dream().ListVisible());
  EXPECT_TRUE(List().Focused());
  EXPECT_EQ(List().ItemIndex(), 0);
  EXPECT_EQ(Dream().Level(), 0);
  EXPECT_EQ(List().Items()[0].subItems,
            (std::vector<std::string>{"食品", "规格", "0.00", "厂商01"}))
      << "a node shows no price";
  // 12.5 is shown with two decimals.
  EXPECT_EQ(List().Items()[1].subItems,
            (std::vector<std::string>{"食用油", "规格", "12.50", "厂商0201"}));
  EXPECT_TRUE(result.f_spbm.empty());
}

TEST_F(PopupListTest, EnterOnANodeWalksDownAndEnterOnALeafAccepts) {
  Lookup(kGoodsByName, "食");
  // Enter on node 01 lists its level-2 leaves and keeps the list open.
  List().UserKey(VK_RETURN);
  EXPECT_TRUE(Dream().ListVisible()) << "the list stays open on the next level";
  EXPECT_EQ(Dream().Level(), 2);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"0101", "0102"}));
  EXPECT_EQ(List().ItemIndex(), 0);
  EXPECT_TRUE(result.f_spbm.empty());

  List().UserKey(VK_DOWN);
  // Enter on leaf 0102 accepts it, and its chosen-row data fills the result, second unit and ratio
  // included.
  List().UserKey(VK_RETURN);
  EXPECT_FALSE(Dream().ListVisible());
  EXPECT_EQ(Dream().Level(), 0);
  EXPECT_TRUE(grid->Focused());
  EXPECT_EQ(result.f_spbm, "0102");
  EXPECT_EQ(result.f_spmc, "牛奶");
  // A chosen row brings its base-unit barcode but no sub-code; a larger unit keeps its data.
  EXPECT_EQ(result.f_sptm, "690102");
  EXPECT_EQ(result.f_jldw_, "箱");
  EXPECT_EQ(result.f_dwbl, 6);
  EXPECT_EQ(result.f_xsdj_, 4);
  EXPECT_EQ(result.f_zmbm, "");
}

TEST_F(PopupListTest, DrillDownToASingleLeafAcceptsItAndClosesTheList) {
  // Down moves to node 04, whose only leaf is taken through the record statement without being
  // listed.
  Lookup(kGoodsByName, "空");
  List().UserKey(VK_DOWN);
  List().UserKey(VK_RETURN);
  EXPECT_FALSE(Dream().ListVisible());
  EXPECT_EQ(Dream().Level(), 0);
  EXPECT_TRUE(grid->Focused());
  EXPECT_EQ(result.f_spbm, "0401");
  EXPECT_EQ(result.f_zmbm, "Z0401") << "taken at once: the sub-code comes along";
  EXPECT_EQ(result.f_dwbl, 12);
}

TEST_F(PopupListTest, EmptyDrillDownLeavesTheListOpenUntilEnterClosesIt) {
  Lookup(kGoodsByName, "空");
  // Enter on 03 finds nothing under it and leaves the empty list open; a second Enter closes it
  // and accepts nothing.
  List().UserKey(VK_RETURN);
  EXPECT_TRUE(Dream().ListVisible());
  EXPECT_EQ(List().Count(), 0);
  List().UserKey(VK_RETURN);
  EXPECT_FALSE(Dream().ListVisible());
  EXPECT_EQ(Dream().Level(), 0);
  EXPECT_TRUE(grid->Focused());
  EXPECT_TRUE(result.f_spbm.empty());
}

TEST_F(PopupListTest, EscAndFocusLossCloseWithoutAccepting) {
  // Esc gives the focus to the cancel control, which is not the accept control here.
  Dream().LookupGoods(kGoodsByName, *panel, 0, 0, clWhite, result, "食", other, grid);
  List().UserKey(VK_RETURN);  // one level down first
  List().UserKey(VK_ESCAPE);
  EXPECT_FALSE(Dream().ListVisible());
  EXPECT_EQ(Dream().Level(), 0);
  EXPECT_TRUE(other->Focused());
  EXPECT_TRUE(result.f_spbm.empty());

  Lookup(kGoodsByName, "食");
  grid->UserClick();  // a click elsewhere
  EXPECT_FALSE(Dream().ListVisible());
  EXPECT_EQ(Dream().Level(), 0);
  EXPECT_TRUE(result.f_spbm.empty());
}

TEST_F(PopupListTest, SpaceTakesANodeOnlyWhenSwitchedOn) {
  // Space does nothing on a node until SetSpaceAccepts(true) is called.
  Lookup(kGoodsByName, "食");
  List().UserKey(VK_SPACE);
  EXPECT_TRUE(Dream().ListVisible()) << "off after creation";
  EXPECT_TRUE(result.f_spbm.empty());

  Dream().SetSpaceAccepts(true);
  List().UserKey(VK_SPACE);
  EXPECT_FALSE(Dream().ListVisible());
  EXPECT_EQ(result.f_spbm, "01") << "the category itself, no walking down";
  EXPECT_TRUE(grid->Focused());
}

TEST_F(PopupListTest, DoubleClickAcceptsTheSelectedRow) {
  Lookup(kGoodsByName, "食");
  // A double click accepts the selected row 0201, a leaf in its base unit.
  List().UserSelect(1);
  List().UserDblClick();
  EXPECT_FALSE(Dream().ListVisible());
  EXPECT_EQ(result.f_spbm, "0201");
  EXPECT_EQ(result.f_dwbl, 1);
  EXPECT_EQ(result.f_jldw_, "") << "base unit: no unit of its own";
}

TEST_F(PopupListTest, CallerWaitsWhileTheListIsShownThenReadsTheResult) {
  // Each queued action runs at one wait step while the caller waits. Enter walks into 01, End
  // selects the last leaf 0102, and Enter accepts it and hides the list, which ends the wait.
  ui.OnWait([this] { List().UserKey(VK_RETURN); });
  ui.OnWait([this] { List().UserKey(VK_END); });
  ui.OnWait([this] { List().UserKey(VK_RETURN); });
  Lookup(kGoodsByName, "食");
  EXPECT_TRUE(WaitWhile([this] { return Dream().ListVisible(); }));
  EXPECT_EQ(result.f_spbm, "0102");
}

TEST_F(PopupListTest, ListGoesWithTheObjectAndSurvivesItsPanel) {
  Lookup(kGoodsByName, "食");
  // The list is a child of the panel, named PopupList.
  ASSERT_EQ(panel->Find("PopupList"), &List());
  // Resetting the object removes the list from the panel and drops the focus it held.
  dream.reset();
  EXPECT_EQ(panel->Find("PopupList"), nullptr);
  EXPECT_EQ(form.ActiveControl(), nullptr) << "the focus that was on the list is gone with it";

  // A panel freed before the object (against the rule) leaves it a fresh list.
  Panel& second = form.Add<Panel>("PanelOther");
  second.SetBounds({0, 0, 800, 400});
  // Opening on the second panel moves the list there.
  Dream().LookupGoods(kGoodsByName, second, 0, 0, clWhite, result, "食", grid, grid);
  ASSERT_EQ(List().Parent(), &second);
  // Freeing that panel leaves the list with no parent and hidden; the next lookup on the first
  // panel shows it again.
  form.RemoveControl(second).reset();
  EXPECT_EQ(List().Parent(), nullptr);
  EXPECT_FALSE(Dream().ListVisible());
  Lookup(kGoodsByName, "食");
  EXPECT_TRUE(Dream().ListVisible());
}

}  // namespace
}  // namespace zid::test
