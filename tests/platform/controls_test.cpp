// Edits, combos, tabs, notebooks, check lists and the tree behave as their components do.

#include <gtest/gtest.h>

#include "platform/basic_controls.h"
#include "platform/edits.h"
#include "platform/form.h"
#include "platform/lists.h"
#include "platform/scripted_ui.h"
#include "platform/tabs.h"
#include "platform/tree_view.h"

namespace zid {
namespace {

// Each test runs with the scripted UI installed and the form already shown; the destructor
// uninstalls the UI.
class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() {
    SetUi(&ui);
    form.Show();
  }
  ~ControlsTest() override { SetUi(nullptr); }
  ScriptedUi ui;
  Form form{"FrmTest"};
};

TEST_F(ControlsTest, EditsLimitTypingToTheirGbkLengthAndReadOnlyRefuses) {
  Memo& memo = form.Add<Memo>("memospbz");
  memo.SetMaxLength(5);
  int changes = 0;
  memo.OnChange = [&](Control&) { ++changes; };
  memo.UserType("a价格b");  // 1 + 2 + 2 bytes: full, "b" refused
  EXPECT_EQ(memo.Text(), "a价格");
  // Backspace removes the two-byte 格 and Enter adds CR LF, bringing the text back to 5 bytes.
  memo.UserKey(VK_BACK);
  memo.UserKey(VK_RETURN);
  EXPECT_EQ(memo.Text(), "a价\r\n");
  // A text ending in a line break yields a trailing empty line.
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"a价", ""}));
  const int before = changes;
  memo.SetReadOnly(true);
  // While read-only, typed text is refused and OnChange is not raised.
  memo.UserType("x");
  EXPECT_EQ(changes, before);
  memo.SetText("程序");
  EXPECT_EQ(changes, before + 1) << "a programmatic change runs OnChange too";
}

TEST_F(ControlsTest, ComboChoicesRunOnChangeButCodeDoesNot) {
  ComboBox& combo = form.Add<ComboBox>("cbtjlx");
  combo.SetStyle(ComboStyle::DropDownList);
  combo.SetItems({"01 周末特价", "02 节日"});
  int changes = 0;
  combo.OnChange = [&](Control&) { ++changes; };
  // Choosing from code raises no OnChange, which is why the count ends at 1.
  combo.SetItemIndex(0);
  EXPECT_EQ(combo.Text(), "01 周末特价");
  EXPECT_FALSE(combo.UserSelect("03 不存在"));
  EXPECT_TRUE(combo.UserSelect("02 节日"));
  EXPECT_EQ(combo.ItemIndex(), 1);
  EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, TabChangesCanBeRefusedAndNotebooksShowOnePage) {
  TabControl& tabs = form.Add<TabControl>("FtcGys", true);
  tabs.SetTabs({"供应商信息", "定价备注"});
  Notebook& book = tabs.Add<Notebook>("NotebookGys");
  book.AddPage("page0");
  book.AddPage("page1");
  bool allow = false;
  // The flag comes by reference; leaving it false vetoes the switch, and UserSelectTab then
  // returns false.
  tabs.OnChanging = [&](Control&, bool& a) { a = allow; };
  // OnChange shows the notebook page that matches the new tab.
  tabs.OnChange = [&](Control&) { book.SetPageIndex(tabs.TabIndex()); };
  EXPECT_FALSE(tabs.UserSelectTab("定价备注"));
  EXPECT_EQ(tabs.TabIndex(), 0);
  allow = true;
  EXPECT_TRUE(tabs.UserSelectTab("定价备注"));
  EXPECT_FALSE(book.Page(0).Visible());
  EXPECT_TRUE(book.Page(1).Visible());
}

// Builds the root, its children 01 超市 and 02 百货, and one shop under each; members initialise in
// declaration order, so each parent is bound before AddChild uses it.
class TreeTest : public ControlsTest {
 protected:
  // The root shows no mark, its children act as radio buttons, and the shops below them as check
  // boxes.
  TreeTest() {
    tree.SetRootCheck(CheckType::None);
    root.SetChildCheck(CheckType::Radio);
    a.SetChildCheck(CheckType::CheckBox);
    b.SetChildCheck(CheckType::CheckBox);
  }
  TreeView& tree = form.Add<TreeView>("tnbm");
  TreeNode& root = tree.AddChild(nullptr, "所有部门及分类");
  TreeNode& a = tree.AddChild(&root, "01 超市");
  TreeNode& a1 = tree.AddChild(&a, "0101 一店");
  TreeNode& b = tree.AddChild(&root, "02 百货");
  TreeNode& b1 = tree.AddChild(&b, "0201 二店");
};

TEST_F(TreeTest, RadioNodesUntickTheirSiblingsAndCannotBeUntickedByTheUser) {
  // Ticking b unticks its radio sibling a.
  EXPECT_TRUE(tree.UserCheck(a, true));
  EXPECT_TRUE(tree.UserCheck(b, true));
  EXPECT_FALSE(a.Checked());
  // The user cannot untick a ticked radio node.
  EXPECT_FALSE(tree.UserCheck(b, false));
  EXPECT_TRUE(b.Checked());
  EXPECT_FALSE(tree.UserCheck(root, true)) << "the root shows no mark";
}

TEST_F(TreeTest, CheckingMayRefuseAndCheckedFollows) {
  std::vector<std::string> checked;
  tree.OnChecking = [&](TreeView&, TreeNode& n, bool& allow) {
    // Allows the root, nodes under a ticked parent, and direct children of root.
    allow = !n.Parent() || n.Parent()->Checked() || n.Parent() == &root;
  };
  tree.OnChecked = [&](TreeView&, TreeNode& n) { checked.push_back(n.Text()); };
  // b is still unticked, so b1 is refused and OnChecked is not raised.
  EXPECT_FALSE(tree.UserCheck(b1, true));
  EXPECT_TRUE(tree.UserCheck(b, true));
  EXPECT_TRUE(tree.UserCheck(b1, true));
  EXPECT_TRUE(tree.SetChecked(a1, false) == false) << "unchanged marks raise nothing";
  EXPECT_EQ(checked, (std::vector<std::string>{"02 百货", "0201 二店"}));
}

TEST_F(TreeTest, PositionsCountInDisplayOrderAndLazyChildrenFillOnExpand) {
  // Display order: root 0, 01 超市 1, 0101 一店 2, 02 百货 3, 0201 二店 4.
  EXPECT_EQ(b1.AbsoluteIndex(), 4);
  EXPECT_EQ(tree.NodeAt(3), &b);
  EXPECT_EQ(tree.FindNode("0201"), &b1);
  // b1 has no children yet but is marked as having some, so expanding it lets OnExpanding fill
  // them.
  b1.SetHasChildren(true);
  tree.OnExpanding = [](TreeView& t, TreeNode& n, bool&) {
    // Adding only when empty stops a second expand from duplicating the child.
    if (n.Count() == 0) t.AddChild(&n, "020101 柜台");
  };
  EXPECT_TRUE(tree.UserExpand(b1));
  EXPECT_EQ(b1.Count(), 1);
  // Five built nodes plus the one added on expand.
  EXPECT_EQ(tree.Count(), 6);
}

TEST_F(ControlsTest, CheckListTicksRaiseClickCheck) {
  CheckListBox& list = form.Add<CheckListBox>("ltvChoose");
  list.AddItem("序号", 0, true);
  list.AddItem("商品编码", 1);
  int clicked = -1;
  list.OnClickCheck = [&](CheckListBox&, int i) { clicked = i; };
  EXPECT_TRUE(list.UserSetChecked(1, true));
  EXPECT_TRUE(list.Checked(1));
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(list.IndexOf("商品编码"), 1);
}

TEST_F(ControlsTest, ListViewArrowsMoveTheSelectionWithinItsItems) {
  ListView& list = form.Add<ListView>("lvList");
  // With no items, Down leaves nothing selected.
  list.UserKey(VK_DOWN);
  EXPECT_EQ(list.ItemIndex(), -1) << "nothing to select";
  for (const char* code : {"01", "02", "03"}) list.AddItem({code, {}});
  const struct {
    KeyCode key;
    int expected;
  } steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_END, 2}, {VK_DOWN, 2},
               {VK_UP, 1},   {VK_HOME, 0}, {VK_UP, 0}};
  // Each key starts from the previous selection: End goes to the last item, and Down at the end or
  // Up at the start stays put.
  for (const auto& s : steps) {
    list.UserKey(s.key);
    EXPECT_EQ(list.ItemIndex(), s.expected) << s.key;
  }
}

TEST_F(ControlsTest, ControlsMoveBetweenParentsAndLeaveTheirFormsFocus) {
  Panel& a = form.Add<Panel>("PanelA");
  // A raw pointer is kept because InsertControl takes the unique_ptr.
  auto made = std::make_unique<ListView>("PopupList");
  ListView* list = made.get();
  EXPECT_EQ(&a.InsertControl(std::move(made)), list);
  EXPECT_EQ(list->OwnerForm(), &form);
  list->SetFocus();
  ASSERT_EQ(form.ActiveControl(), list);

  // Removal hands ownership back and detaches the control fully: no parent, no form, not active,
  // not findable by name.
  std::unique_ptr<Control> back = a.RemoveControl(*list);
  ASSERT_EQ(back.get(), list);
  EXPECT_EQ(list->Parent(), nullptr);
  EXPECT_EQ(list->OwnerForm(), nullptr);
  EXPECT_EQ(form.ActiveControl(), nullptr);
  EXPECT_EQ(form.Find("PopupList"), nullptr);
  EXPECT_EQ(a.RemoveControl(*list), nullptr) << "not a child any more";
}

// The default font gives 6 per GBK byte, so the five bytes of 商品a measure 30; at a height of 16
// pixels each byte of ab takes 8.
TEST(UiServicesTest, HeadlessTextWidthCountsHalfTheHeightPerGbkByte) {
  ScriptedUi ui;
  EXPECT_EQ(ui.TextWidth(Font{}, "a"), 6);
  EXPECT_EQ(ui.TextWidth(Font{}, "商品a"), 30);
  Font points;
  points.height = 12;  // 12 points: 16 pixels
  EXPECT_EQ(ui.TextWidth(points, "ab"), 16);
}

}  // namespace
}  // namespace zid
