// The department tree, the selection dialog, the department set and its request packet,
// the category check, and the department grid's lines.

#include <gtest/gtest.h>

#include <functional>

#include "support/hostile_strings.h"

#include "platform/errors.h"
#include "platform/gbk.h"
#include "tenorprice/dialogs/adjust_type_dialog.h"
#include "tenorprice/dialogs/select_bm.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/window_fixture.h"

namespace zid::testing {
namespace {

// Adds a second top-level category to the rows the server already holds, so each test sees both
// the "01" tree and the "02" tree.
class Departments : public WindowTest {
 protected:
  // Top-level "01" (two leaf categories and a department held directly) and "02", whose
  // category "0201" holds a category in turn.
  void SetUp() override {
    // The two "020101" rows differ only in their last fields. The second one carries department
    // "2001", which the tree shows as "2001 京一" under "020101 北京".
    server.departments.insert(server.departments.end(),
                              {{0, "02", "批发", 1, 0, 0, "", ""},
                               {0, "0201", "华北", 2, 0, 0, "", ""},
                               {0, "020101", "北京", 3, 1, 0, "", ""},
                               {0, "020101", "北京", 3, 1, 1, "2001", "京一"}});
    // Modify mode needs a stored bill to open on, so one sample bill with one goods is provided.
    server.bills = {SampleBill("0000000001", 1)};
    w = Open(kModeModi);
    ASSERT_NE(w, nullptr);
    tree = w->FrmSelectBM()->tnbm;
    w->FrmSelectBM()->Show();  // as if open: the user's actions reach it
  }
  TreeNode& Node(const char* text) {
    TreeNode* n = tree->FindNode(text);
    EXPECT_NE(n, nullptr) << text;
    return *n;
  }
  // The department command, with the dialog's ticks changed by `tick` and confirmed.
  void ChooseDepartments(std::function<void()> tick) {
    ui.OnModal("FrmSelectBM", [tick](Form& f) {
      tick();
      f.FindByCaption("√")->UserClick();
    });
    w->btnbm->UserClick();
  }
  // Returns the ticked nodes' texts in tree order, which is the order NodeAt walks.
  std::vector<std::string> Ticked() const {
    std::vector<std::string> out;
    for (int i = 0; i < tree->Count(); ++i) {
      if (tree->NodeAt(i)->Checked()) out.push_back(tree->NodeAt(i)->Text());
    }
    return out;
  }

  TFrmTenorPrice* w = nullptr;
  TreeView* tree = nullptr;
};

// Image indices by node kind: 3 for the root, 0 for a category, 1 for a department, 2 for the "其它"
// group. A top-level category gets a radio mark, a leaf category or department gets a check box,
// and a category holding categories gets no mark at all.
TEST_F(Departments, TheTreeFollowsTheServersRows) {
  std::vector<std::string> texts;
  std::vector<int> images;
  for (int i = 0; i < tree->Count(); ++i) {
    texts.push_back(tree->NodeAt(i)->Text());
    images.push_back(tree->NodeAt(i)->ImageIndex());
  }
  EXPECT_EQ(texts,
            (std::vector<std::string>{"所有部门及分类", "01 门店", "0101 东区", "1001 一店",
                                      "1002 二店", "0102 西区", "1003 三店", "其它", "1009 直营店",
                                      "02 批发", "0201 华北", "020101 北京", "2001 京一"}));
  EXPECT_EQ(images, (std::vector<int>{3, 0, 0, 1, 1, 0, 1, 2, 1, 0, 0, 0, 1}));
  EXPECT_EQ(Node("01").Check(), CheckType::Radio);
  EXPECT_EQ(Node("0101").Check(), CheckType::CheckBox);
  EXPECT_EQ(Node("1001").Check(), CheckType::CheckBox);
  EXPECT_EQ(Node("0201").Check(), CheckType::None) << "a category of categories has no box";
  EXPECT_EQ(Ticked(), std::vector<std::string>{"01 门店"});
  EXPECT_EQ(Node("02").Count(), 1) << "no 其它 group without directly held departments";
  // The default set names the leaf categories, "其它" of "01" notwithstanding.

  const PacketPtr request = w->DepartmentRequest("01010001");
  // Each of the three rows names one leaf category. Row 0 is "0101" and row 2 is "020101", and the
  // category code appears twice in each row. Every field is joined with "|" so the whole row is
  // compared at once.
  ASSERT_EQ(request->RowCount(), 3u);
  const auto row = [&](size_t r) {
    std::string s;
    for (int f = 0; f < request->FieldCount(); ++f) s += request->AsText(r, f) + "|";
    return s;
  };
  EXPECT_EQ(row(0), "3|01010001|0|0101|0101|");
  EXPECT_EQ(row(2), "3|01010001|0|020101|020101|");
}

TEST_F(Departments, CheckRulesKeepTheMarksConsistent) {
  EXPECT_TRUE(tree->UserCheck(Node("1001"), true));
  // UserCheck returns false when a rule refuses the tick, and the mark then stays as it was.
  EXPECT_FALSE(tree->UserCheck(Node("2001"), true)) << "its top-level category is not ticked";
  EXPECT_FALSE(tree->SetChecked(Node("其它"), true)) << "其它 never changes";
  EXPECT_FALSE(tree->SetChecked(Node("0201"), true)) << "a category of categories";

  // Top-level categories are radio marks, so ticking "02" clears the earlier tick on "1001"
  // together with the "01" mark.
  EXPECT_TRUE(tree->UserCheck(Node("02"), true));
  EXPECT_EQ(Ticked(), std::vector<std::string>{"02 批发"}) << "ticks under 01 are cleared";
  EXPECT_TRUE(tree->UserCheck(Node("2001"), true));
  EXPECT_TRUE(tree->UserCheck(Node("020101"), true));
  EXPECT_TRUE(tree->UserCheck(Node("2001"), false)) << "unticking is always allowed";

  std::vector<int> set;
  w->CollectCheckedDepartments(set);
  // The indices count nodes in tree order, root 0. "02 批发" is node 9 and "020101 北京" is node 11.
  // "2001" was unticked again, so it is missing. CollectCheckedDepartments reads the dialog's tree
  // as it stands, without any confirmation.
  EXPECT_EQ(set, (std::vector<int>{9, 11}));
  ChooseDepartments([&] {
    tree->UserCheck(Node("02"), true);
    tree->UserCheck(Node("020101"), true);
  });
  // Once confirmed, "02" with only its leaf category ticked yields a single request row: f_bmlx
  // "0" marks a category, and f_flbm names "020101".
  const PacketPtr request = w->DepartmentRequest("02000001");
  ASSERT_EQ(request->RowCount(), 1u);
  EXPECT_EQ(request->AsText(0, request->FieldIndex("f_bmlx")), "0");
  EXPECT_EQ(request->AsText(0, request->FieldIndex("f_flbm")), "020101");
}

// A department held directly under a top-level category belongs to the "其它" group. Its request row
// carries f_bmlx "1" and names "其它" as its category.
TEST_F(Departments, DepartmentsUnderOtherNameItAsTheirCategory) {
  ChooseDepartments([&] {
    tree->UserCheck(Node("0101"), false);
    tree->UserCheck(Node("0102"), false);
    tree->UserCheck(Node("1009"), true);
  });
  const PacketPtr request = w->DepartmentRequest("X");
  ASSERT_EQ(request->RowCount(), 1u);
  EXPECT_EQ(request->AsText(0, request->FieldIndex("f_bmbm")), "1009");
  EXPECT_EQ(request->AsText(0, request->FieldIndex("f_bmlx")), "1");
  EXPECT_EQ(request->AsText(0, request->FieldIndex("f_flbm")), "其它");
}

// N1Click ticks every child of the selected node and N2Click unticks them, while the node's own
// mark stays as it was. Both follow the same rules as a user's tick.
TEST_F(Departments, SelectAllAndNoneTickTheChildrenOfTheSelectedNode) {
  TFrmSelectBM& d = *w->FrmSelectBM();
  tree->SetSelected(&Node("0101"));
  d.N1Click();
  EXPECT_EQ(Ticked(), (std::vector<std::string>{"01 门店", "1001 一店", "1002 二店"}));
  d.N2Click();
  EXPECT_EQ(Ticked(), std::vector<std::string>{"01 门店"});
  tree->SetSelected(&Node("02"));
  d.N1Click();
  EXPECT_EQ(Ticked(), std::vector<std::string>{"01 门店"}) << "refused under an unticked category";
}

TEST_F(Departments, SaveAndImportRestoreTheSameMarks) {
  TFrmSelectBM& d = *w->FrmSelectBM();
  tree->UserCheck(Node("02"), true);
  tree->UserCheck(Node("020101"), true);
  tree->UserCheck(Node("2001"), true);
  const auto marks = Ticked();
  const auto file = settings / "部门.txt";
  ui.QueueSaveFile(file.string());
  d.btnsave->UserClick();
  // The save dialog suggests this file name and title whatever path is queued.
  ASSERT_EQ(ui.FileDialogs().back().fileName, "定价部门选择设置.txt");
  EXPECT_EQ(ui.FileDialogs().back().title, "保存部门设置数据");
  // The file is GBK text with one CRLF-ended line per tick. Each line holds "0" for a category or
  // "1" for a department, a space, then the code, in tree order.
  EXPECT_EQ(GbkToUtf8(test::ReadBytes(file)), "0 02\r\n0 020101\r\n1 2001\r\n");

  // These ticks are made after saving. The import must replace them entirely with the file's
  // marks, not merge with them.
  tree->UserCheck(Node("01"), true);
  tree->UserCheck(Node("1003"), true);
  ui.QueueOpenFile(file.string());
  d.btnget->UserClick();
  EXPECT_EQ(Ticked(), marks);

  // A file that cannot be opened shows an "错误" box and leaves every tick unchanged.
  ui.QueueOpenFile((settings / "missing.txt").string());
  d.btnget->UserClick();
  EXPECT_EQ(ui.Shown().back().caption, "错误");
  EXPECT_EQ(Ticked(), marks);
}

// Each hostile string is placed as a whole line, after a valid line's kind, and as a code. A file
// that cannot be decoded must change nothing. Otherwise only the three valid lines may tick.
TEST_F(Departments, HostileLinesOfASelectionFileTickNothing) {
  TFrmSelectBM& d = *w->FrmSelectBM();
  const auto file = settings / "部门.txt";
  for (const std::string& s : test::HostileStrings()) {
    const auto before = Ticked();
    // The lines that name nodes, and the string as a line, after a code and as a code.
    test::WriteBytes(file,
                     "0 02\r\n" + s + "\r\n0 020101\r\n0 " + s + "\r\n1 2001\r\n1 " + s + "\n");
    ui.ClearShown();
    ui.QueueOpenFile(file.string());
    d.btnget->UserClick();
    if (!ui.Shown().empty()) {  // a file that reads neither as UTF-8 nor as GBK
      EXPECT_EQ(ui.Shown().back().caption, "错误") << test::Shown(s);
      EXPECT_EQ(Ticked(), before) << test::Shown(s);
      continue;
    }
    EXPECT_EQ(Ticked(), (std::vector<std::string>{"02 批发", "020101 北京", "2001 京一"}))
        << test::Shown(s);
    // Unticks this file's marks so they cannot carry into the next string's comparison.
    for (const char* c : {"02", "020101", "2001"}) tree->SetChecked(Node(c), false);
  }
}

// The count covers ticks below the top-level category, which itself is not counted. "1001" and
// "1003" give 2 departments. Adding "0101" gives 3 ticks: 1 category and 2 departments.
TEST_F(Departments, StatisticsCountWhatIsTickedBelowTheFirstCategory) {
  tree->UserCheck(Node("1001"), true);
  tree->UserCheck(Node("1003"), true);
  w->FrmSelectBM()->btntj->UserClick();
  EXPECT_EQ(Messages().back(), "共选中2个,\r\n其中分类0个,具体部门2个！");
  tree->UserCheck(Node("0101"), true);
  w->FrmSelectBM()->btntj->UserClick();
  EXPECT_EQ(Messages().back(), "共选中3个,\r\n其中分类1个,具体部门2个！");
}

// The dialog opens on the current set. "√" makes the edited ticks the new set, and "×" keeps the
// previous set.
TEST_F(Departments, TheCommandShowsTheSetAndKeepsWhatIsConfirmed) {
  ui.OnModal("FrmSelectBM", [this](Form& f) {
    EXPECT_EQ(dynamic_cast<TFrmSelectBM&>(f).Label1->Caption(), "  部门选择");
    EXPECT_EQ(Ticked(), (std::vector<std::string>{"01 门店", "0101 东区", "0102 西区"}));
    tree->UserCheck(Node("0102"), false);
    tree->UserCheck(Node("1003"), true);
    f.FindByCaption("√")->UserClick();
  });
  w->btnbm->UserClick();
  // The set lists a ticked category by its own code and a department by its code, in tree order.
  EXPECT_EQ(RequestedDepartments(*w), (std::vector<std::string>{"0101", "1003"}));

  ui.OnModal("FrmSelectBM", [this](Form& f) {
    tree->UserCheck(Node("02"), true);
    f.FindByCaption("×")->UserClick();
  });
  w->btnbm->UserClick();
  EXPECT_EQ(RequestedDepartments(*w), (std::vector<std::string>{"0101", "1003"}))
      << "cancel keeps the set";
  // The third opening must show the confirmed set, not the "02" tick made before the cancel.
  ui.OnModal("FrmSelectBM", [this](Form&) {
    EXPECT_EQ(Ticked(), (std::vector<std::string>{"01 门店", "0101 东区", "1003 三店"}));
  });
  w->btnbm->UserClick();
}

// Only category lines, with f_bmlx 0, are compared with the chosen top-level category. A line for
// "0201", which lies under "02", is refused with an Error while "01" is chosen.
TEST_F(Departments, RepliesOutsideTheChosenCategoryAreRefused) {
  const auto lines = [](const char* dept, int kind) {
    return Variant(MakePacket({Tx("f_bmbm"), In("f_bmlx")}, {{"1001", 1}, {dept, kind}}));
  };
  EXPECT_NO_THROW(w->CheckDepartmentCategory(lines("0101", 0)));
  EXPECT_NO_THROW(w->CheckDepartmentCategory(lines("0201", 1))) << "departments are not checked";
  try {
    w->CheckDepartmentCategory(lines("0201", 0));
    ADD_FAILURE() << "not refused";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "您选中的部门分类和已有部门分类不一致！");
  }
  ChooseDepartments([&] {
    tree->UserCheck(Node("0101"), false);
    tree->UserCheck(Node("0102"), false);
  });
  // When only the top-level category is ticked and no department is chosen, there is nothing to
  // compare against, so the same line passes.
  EXPECT_NO_THROW(w->CheckDepartmentCategory(lines("0201", 0))) << "no department chosen";
}

// Both modes append the same stored line. A new line takes its dates and limit count from the
// window, and it moves the packet's current values into the previous-value fields. A loaded line
// keeps every field as the packet holds it. For example, f_yqsrq on the new line is the packet's
// f_qsrq "20070101", and f_ytgj is its f_tgj 10.
TEST_F(Departments, NewLinesTakeTheWindowsDefaultsAndLoadedLinesTheirOwn) {
  // Type "01" gives new lines a limit count of 5.
  ui.OnModal("FrmTjlx", [](Form& f) {
    dynamic_cast<TFrmTjlx&>(f).cbtjlx->UserSelect("01 节日特价");
    f.FindByCaption("无档期(&C)")->UserClick();
  });
  w->btndq->UserClick();
  w->dtpqs->SetDate("20080120");
  w->dtpjs->SetDate("20080220");
  // A stored line carries its own previous values, which differ from its current ones.
  const auto packet = MakePacket(
      {Tx("f_spbm"), Tx("f_bmbm"), Fl("f_tgj"), In("f_xc"), Tx("f_qsrq"), Tx("f_jsrq"),
       Fl("f_xsxl_xsdj"), Fl("f_ytgj"), Fl("f_yxljg"), Tx("f_yqsrq"), Tx("f_yjsrq"), In("f_yxc")},
      {{"A", "1001", 10.0, -1, "20070101", "20070131", 9.0, 11.0, 12.5, "20061201", "20061215",
        3}});
  w->AppendDepartmentLines(packet, TFrmTenorPrice::LineMode::New);
  w->AppendDepartmentLines(packet, TFrmTenorPrice::LineMode::Loaded);
  // Returns one text per department line of goods "A", in append order: the New line first, then
  // the Loaded line.
  const auto field = [&](const char* f) { return LineView(*w, f, "A"); };
  using Texts = std::vector<std::string>;
  EXPECT_EQ(field("f_xc"), (Texts{"5", "-1"}));
  EXPECT_EQ(field("f_qsrq"), (Texts{"20080120", "20070101"}));
  EXPECT_EQ(field("f_jsrq"), (Texts{"20080220", "20070131"}));
  EXPECT_EQ(field("f_yqsrq"), (Texts{"20070101", "20061201"}));
  EXPECT_EQ(field("f_yjsrq"), (Texts{"20070131", "20061215"}));
  EXPECT_EQ(field("f_ytgj"), (Texts{"10", "11"}));
  EXPECT_EQ(field("f_yxljg"), (Texts{"9", "12.5"}));
  EXPECT_EQ(field("f_yxc"), (Texts{"0", "3"})) << "-1 becomes 0 on a new line";
  EXPECT_EQ(w->dtpqs->Date(), "20070101") << "loaded lines set the pickers";
}

TEST_F(Departments, DepartmentLinesAreDuplicatedAndDeleted) {
  StringGrid& bm = *w->acg_bm;
  // Inserting copies the current line into the row below it. The copy gets line number 2, and line
  // "1002" moves down to row 4 as number 3.
  ASSERT_TRUE(bm.UserClickCell(dept::kStartTime, 2));
  ASSERT_TRUE(w->btnInsert->UserClick());  // tool buttons leave the focus in the grid
  EXPECT_EQ(bm.Row(), 3);
  EXPECT_EQ(bm.Cell(dept::kCode, 3), "1001");
  EXPECT_EQ(bm.Cell(dept::kStartTime, 3), bm.Cell(dept::kStartTime, 2));
  EXPECT_EQ(bm.Cell(dept::kLineNo, 3), "2");
  EXPECT_EQ(bm.Cell(dept::kLineNo, 4), "3");
  EXPECT_EQ(bm.Cell(dept::kCode, 4), "1002");

  const int rows = bm.RowCount();
  // The question is asked before deleting, and answering No leaves the grid as it was.
  ui.QueueAnswer("你确实要删除当前行吗？", MsgAnswer::No);
  w->btnDelete->UserClick();
  EXPECT_EQ(bm.Cell(dept::kCode, 4), "1002");
  ui.QueueAnswer("你确实要删除当前行吗？", MsgAnswer::Yes);
  w->btnDelete->UserClick();
  EXPECT_EQ(bm.Cell(dept::kCode, 3), "1002");
  EXPECT_EQ(bm.Cell(dept::kLineNo, 3), "2");
  // After the Yes, row 3 is removed, "1002" moves up and is renumbered 2, and an empty row is
  // added so the count stays the same. The last row keeps its "原价格:" label.
  EXPECT_EQ(bm.RowCount(), rows) << "an empty row takes the removed one's place";
  EXPECT_EQ(bm.Cell(dept::kCode, rows - 1), "原价格:");

  ui.ClearShown();
  // Row 6 holds no line. Calling btnDeleteClick directly shows that an empty line is not asked
  // about.
  bm.SetCurrent(dept::kStartTime, 6, false);
  w->btnDeleteClick();
  EXPECT_TRUE(Messages().empty()) << "an empty line asks nothing";
}

// Uses the fixture's default departments only, without the "02" tree that Departments adds.
class DefaultSet : public WindowTest {};

// A top-level category that is a leaf joins the default set; showing the set must not let it
// switch the dialog's radio away from the set's own category.
TEST_F(DefaultSet, TheDialogShowsTheSetOfItsFirstCategory) {
  server.departments.insert(
      server.departments.end(),
      {{0, "03", "仓库", 1, 1, 0, "", ""}, {0, "03", "仓库", 1, 1, 1, "2001", "中心仓库"}});
  TFrmTenorPrice* w = Open(kModeModi);
  ASSERT_NE(w, nullptr);
  // A top-level category with no subcategories is itself a leaf, so "03" joins the default set
  // next to "0101" and "0102".
  EXPECT_EQ(RequestedDepartments(*w), (std::vector<std::string>{"0101", "0102", "03"}));
  ui.OnModal("FrmSelectBM", [](Form& f) {
    const TreeView& tree = *dynamic_cast<TFrmSelectBM&>(f).tnbm;
    std::vector<std::string> ticked;
    for (int i = 0; i < tree.Count(); ++i) {
      if (tree.NodeAt(i)->Checked()) ticked.push_back(tree.NodeAt(i)->Text());
    }
    EXPECT_EQ(ticked, (std::vector<std::string>{"01 门店", "0101 东区", "0102 西区"}));
    f.FindByCaption("√")->UserClick();
  });
  w->btnbm->UserClick();
  // Confirming the dialog rebuilds the set from the ticks under "01" alone, so "03" drops out.
  EXPECT_EQ(RequestedDepartments(*w), (std::vector<std::string>{"0101", "0102"}));
}

}  // namespace
}  // namespace zid::testing
