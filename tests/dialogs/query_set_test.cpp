// The condition builder driven through the query operation of the data grid.

#include "dialogs/query_set.h"

#include "dialogs/settings_sandbox.h"
#include "grids/db_grid.h"

namespace zid {
namespace {

// Drives TFrmQuerySet both through the grid's Query operation and directly. The fixture shows a
// window holding a data grid with two visible columns and one hidden one. Query installs a modal
// handler that plays the user's part, presets `condition` so that a refused run leaves it visibly
// untouched, and returns whether the user confirmed. Enter adds a row the way a user does: it
// picks the field and factor, types the value and presses Return. Values flattens the list for
// comparison. The grid keeps the last confirmed list and offers it as the dialog's starting rows
// on the next Query.
class QuerySetTest : public SettingsSandbox {
 protected:
  QuerySetTest() {
    window.Show();
    grid.AddColumn("s.f_spbm", "商品编码");
    grid.AddColumn("f_jdrq", "建挡日期");
    grid.AddColumn("f_hidden", "隐藏").visible = false;
  }
  // Runs the query operation with `actions` as the user's part.
  bool Query(std::function<void(TFrmQuerySet&)> actions) {
    // A dynamic_cast to a reference throws std::bad_cast if the modal form is not a TFrmQuerySet.
    ui.OnModal("FrmQuerySet", [actions](Form& f) { actions(dynamic_cast<TFrmQuerySet&>(f)); });
    condition = "unchanged";
    return grid.Query("商品查询条件设置：", condition);
  }
  static void Enter(TFrmQuerySet& d, const char* field, const char* factor, const char* value) {
    d.cbxField->UserSelect(field);
    d.cbxFactor->UserSelect(factor);
    d.editValue->UserType(value);
    d.editValue->UserKey(VK_RETURN);
  }
  static std::vector<std::string> Values(TFrmQuerySet& d) {
    std::vector<std::string> out;
    // Relation rows contribute their relation word, and comparison rows contribute their value.
    for (const auto& row : d.Conditions())
      out.push_back(row.IsRelation() ? row.relation : row.value);
    return out;
  }

  // Declared before grid because members initialise in declaration order, so window exists when
  // grid's initialiser calls Add.
  Form window{"FrmTenorPrice"};
  TAdvDBGridEh& grid = window.Add<TAdvDBGridEh>("adghide");
  std::string condition;
};

// Only the second Enter asks for a relation, and it takes the queued 或者, which appears in the text
// as OR. The relation choice offers 并且 and then 或者.
TEST_F(QuerySetTest, ComposesConfirmsAndKeepsTheList) {
  ui.QueueChoice("或者");
  ASSERT_TRUE(Query([](TFrmQuerySet& d) {
    EXPECT_EQ(d.gbxGoodsInfo->Caption(), "商品查询条件设置：");
    EXPECT_EQ(d.cbxField->Items(), (std::vector<std::string>{"商品编码", "建挡日期"}));
    Enter(d, "商品编码", "部分等于", "123");
    Enter(d, "商品编码", "左等于", "9");
    d.btnQuery->UserClick();
  }));
  EXPECT_EQ(condition, "( s.f_spbm LIKE '%123%' ) OR ( s.f_spbm LIKE '9%' )");
  EXPECT_EQ(ui.Choices().back().items, (std::vector<std::string>{"并且", "或者"}));

  // The three kept rows are offered again. Escape in the value box cancels the dialog, so the
  // clear made inside it is discarded and the kept list survives.
  EXPECT_FALSE(Query([](TFrmQuerySet& d) {
    EXPECT_EQ(Values(d), (std::vector<std::string>{"123", "或者", "9"}));
    d.btnClear->UserClick();
    d.editValue->UserKey(VK_ESCAPE);
  }));
  EXPECT_EQ(condition, "unchanged");
  EXPECT_EQ(grid.KeptConditions().size(), 3u) << "a cancelled run keeps the confirmed list";

  // Clearing and then confirming is accepted: it yields empty text and also empties the kept list.
  EXPECT_TRUE(Query([](TFrmQuerySet& d) {
    d.btnClear->UserClick();
    d.btnQuery->UserClick();
  }));
  EXPECT_EQ(condition, "");
  EXPECT_TRUE(grid.KeptConditions().empty());
}

TEST_F(QuerySetTest, AddRefusalsAndTheRepeatedCondition) {
  // Return on an empty value refuses with a prompt and leaves focus in the value box. The first
  // added row needs no relation choice, so the queued nullopt is consumed only by the second
  // Enter.
  EXPECT_TRUE(Query([this](TFrmQuerySet& d) {
    d.editValue->UserKey(VK_RETURN);
    EXPECT_EQ(ui.ShownTexts().back(), "请输入一个值。");
    EXPECT_TRUE(d.editValue->Focused());
    Enter(d, "建挡日期", "等于", "A|B");
    ui.QueueChoice(std::nullopt);
    Enter(d, "商品编码", "等于", "1");  // relation choice cancelled: nothing added
    EXPECT_EQ(Values(d), std::vector<std::string>{"A|B"});
    Enter(d, "建挡日期", "等于", "A|B");  // the last row again: confirms
  }));
  EXPECT_EQ(condition, "( 1=1  And f_jdrq Between 'A' And 'B' )");

  // The queued 并且 joins the second row to the first. Re-entering a row that exists but is not last
  // only warns and leaves the dialog open, so Exit ends the run unconfirmed.
  ui.QueueChoice("并且");
  EXPECT_FALSE(Query([this](TFrmQuerySet& d) {
    Enter(d, "商品编码", "等于", "1");
    Enter(d, "建挡日期", "等于", "A|B");  // exists, but is not the last row
    EXPECT_EQ(ui.ShownTexts().back(), "该逻辑表达式已经存在。");
    EXPECT_EQ(d.ModalResult(), mrNone);
    d.btnExit->UserClick();
  }));
}

// Each case sets up a fresh dialog holding A, 并且, B with one row selected, and only a Yes answer
// deletes. Deleting either comparison also drops the relation beside it, and deleting the relation
// drops the row after it, so the rows keep alternating. An empty caption gives the default title.
TEST_F(QuerySetTest, DeletingKeepsTheListAlternating) {
  const QueryConditionList aAndB = {{"商品编码", "等于", "A", {}},
                                    {{}, {}, {}, std::string(kRelationAnd)},
                                    {"商品编码", "等于", "B", {}}};
  struct Case {
    int select;
    MsgAnswer answer;
    std::vector<std::string> left;
  };
  const Case cases[] = {{0, MsgAnswer::Yes, {"B"}},
                        {2, MsgAnswer::Yes, {"A"}},
                        {1, MsgAnswer::Yes, {"A"}},
                        {0, MsgAnswer::No, {"A", "并且", "B"}},
                        {0, MsgAnswer::Cancel, {"A", "并且", "B"}},
                        {1, MsgAnswer::None, {"A", "并且", "B"}},
                        {0, MsgAnswer::Ok, {"A", "并且", "B"}}};
  for (const auto& c : cases) {
    TFrmQuerySet d(&window);
    d.Setup("", {{"商品编码", "s.f_spbm", true, true}}, aAndB, {});
    d.Show();
    EXPECT_EQ(d.gbxGoodsInfo->Caption(), "查询过滤条件设置：");
    d.lvwLogic->UserSelect(c.select);
    ui.QueueAnswer("", c.answer);
    d.mnuDelete->UserClick();
    EXPECT_EQ(Values(d), c.left) << c.select << " " << static_cast<int>(c.answer);
    d.Hide();
  }
  // With no rows and no selection, the delete handler refuses with a prompt.
  TFrmQuerySet d(&window);
  d.Show();
  d.mnuDeleteClick();
  EXPECT_EQ(ui.ShownTexts().back(), "请选择一个逻辑表达式。");
}

// On a relation row the field edit is disabled, but the Or item still switches the relation to 或者.
// Editing row 2 hides Add until Modify is pressed; the new factor applies, and the typed text is
// appended to the old value B, giving B2.
TEST_F(QuerySetTest, ModifyingARowAndItsRelation) {
  TFrmQuerySet d(&window);
  d.Setup("", grid.QueryFields(),
          {{"商品编码", "等于", "A", {}}, {{}, {}, {}, "并且"}, {"商品编码", "等于", "B", {}}}, {});
  d.Show();
  d.lvwLogic->UserSelect(1);
  EXPECT_FALSE(d.mnuModifyField->UserClick()) << "disabled on a relation row";
  EXPECT_TRUE(d.mnuOr->UserClick());
  d.lvwLogic->UserSelect(2);
  EXPECT_TRUE(d.mnuModifyField->UserClick());
  EXPECT_FALSE(d.btnAdd->Visible());
  EXPECT_EQ(d.editValue->Text(), "B");
  d.cbxFactor->UserSelect("大于");
  d.editValue->UserType("2");
  d.btnModify->UserClick();
  EXPECT_TRUE(d.btnAdd->Visible());
  EXPECT_EQ(d.Conditions()[2], (QueryCondition{"商品编码", "大于", "B2", {}}));
  EXPECT_EQ(d.Conditions()[1].relation, "或者");
}

// Alt+F2 in the list shows the built condition in an input box without closing the dialog. Help
// shows the fourth Setup argument after a fixed heading line.
TEST_F(QuerySetTest, AltF2ShowsTheConditionAndHelpShowsTheText) {
  TFrmQuerySet d(&window);
  d.Setup("", grid.QueryFields(), {{"商品编码", "等于", "A", {}}}, "编码为数字");
  d.Show();
  ui.QueueInput("changed");
  d.lvwLogic->UserKey(VK_F2, ssAlt);
  ASSERT_EQ(ui.Inputs().size(), 1u);
  EXPECT_EQ(ui.Inputs()[0].caption, "测试信息");
  EXPECT_EQ(ui.Inputs()[0].prompt, "查询语句");
  EXPECT_EQ(ui.Inputs()[0].value, "( s.f_spbm = 'A' )");
  EXPECT_EQ(d.ModalResult(), mrNone);
  d.btnHelp->UserClick();
  EXPECT_EQ(ui.ShownTexts().back(), "字段名称值的要求:\r\n编码为数字");
}

}  // namespace
}  // namespace zid
