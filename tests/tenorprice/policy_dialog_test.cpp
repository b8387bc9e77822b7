// The policy dialog against a scripted server: which statements it sends, which policies get
// a tab, when continuing is allowed, and printing without a printer.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/scripted_ui.h"
#include "platform/settings_path.h"
#include "support/fake_coordinator.h"
#include "support/temp_dir.h"
#include "tenorprice/dialogs/cl_hint.h"

namespace zid::testing {
namespace {

constexpr const char* kListSql =
    "select * from tbDjzxpdcl where f_qsrq<='20240315' and f_jsrq>='20240315' and f_sfyx='1' "
    "and f_djlx in (3,100)  order by f_xh";

struct Policy {
  int no;
  std::string name, sql;
  int kind = 0;  // 1 blocks
};

PacketPtr PolicyList(const std::vector<Policy>& policies) {
  PacketBuilder b({{"f_xh", FieldType::Integer, 0},
                   {"f_clmc", FieldType::Text, 20},
                   {"f_djlx", FieldType::Integer, 0},
                   {"f_cllx", FieldType::Integer, 0},
                   {"f_clnl", FieldType::Memo, 0}});
  for (const Policy& p : policies) {
    b.AddRow();
    b.SetInt(0, p.no);
    b.SetText(1, p.name);
    b.SetInt(2, 3);
    b.SetInt(3, p.kind);
    b.SetText(4, p.sql);
  }
  return b.Build();
}

PacketPtr Rows(int n) {
  PacketBuilder b({{"f_spbm", FieldType::Text, 20}, {"f_xsxl_xsdj", FieldType::Float, 0}});
  for (int i = 0; i < n; ++i) {
    b.AddRow();
    b.SetText(0, "0101000" + std::to_string(i));
    b.SetFloat(1, 2.675);
  }
  return b.Build();
}

class PolicyDialogTest : public ::testing::Test {
 protected:
  PolicyDialogTest() {
    SetSettingsFolderOverride(settings.Path());
    SetUi(&ui);
    coor->SetHandler([this](std::int32_t, std::span<Variant> args) {
      sent.push_back(args[0].AsText());
      const auto it = answers.find(args[0].AsText());
      if (it == answers.end()) {
        args[1] = Variant::TextArray({"no such table"});
        return Variant(false);
      }
      args[1] = Variant(it->second);
      return Variant(true);
    });
  }
  ~PolicyDialogTest() override {
    SetUi(nullptr);
    SetSettingsFolderOverride(std::nullopt);
  }
  bool Check(TFrmClHint& d) { return d.CheckPolicies("20240315", "202403", "8001", "7", "3"); }

  test::TempDir settings;
  ScriptedUi ui;
  ComPtr<FakeCoordinator> coor{new FakeCoordinator};
  std::map<std::string, PacketPtr> answers;
  std::vector<std::string> sent;
};

// Every policy that finds rows gets a tab, however many there are; those that find none
// leave the list; the macros are expanded with the bill's values.
TEST_F(PolicyDialogTest, EveryPolicyWithRowsGetsATab) {
  std::vector<Policy> policies;
  for (int i = 1; i <= 120; ++i)
    policies.push_back({i, "策略[" + std::to_string(i) + "]", "q" + std::to_string(i)});
  policies.push_back({121, "空", "select f_djh from tb[djny]_x where f_djh=[djh]"});
  answers[kListSql] = PolicyList(policies);
  for (int i = 1; i <= 120; ++i) answers["q" + std::to_string(i)] = Rows(i % 3 + 1);
  answers["select f_djh from tb202403_x where f_djh='7'"] = Rows(0);

  TFrmClHint d(nullptr, *coor);
  EXPECT_FALSE(Check(d));
  EXPECT_EQ(sent.front(), kListSql);
  EXPECT_EQ(sent.back(), "select f_djh from tb202403_x where f_djh='7'");
  ASSERT_EQ(d.TabCount(), 120);
  EXPECT_EQ(d.pccl->Tabs()[119], "120策略[120]");
  EXPECT_EQ(d.dgdView->RowCount(), 120);
  EXPECT_TRUE(d.btnok->Enabled());
  EXPECT_EQ(d.TabGrid(0)->CellText(0, 1), "2.68");
  EXPECT_EQ(TFrmClHint::LayoutSection("120策略[120]"), "120策略120");
  EXPECT_TRUE(d.TabGrid(0)->Visible());
  EXPECT_FALSE(d.TabGrid(1)->Visible());
}

// A blocking finding keeps "继  续(&G)" disabled; a failing statement stops the check with
// the tabs made before it; policies without findings need no dialog.
TEST_F(PolicyDialogTest, BlockingFailingAndNothingFound) {
  answers[kListSql] =
      PolicyList({{1, "警告", "q1"}, {2, "禁止", "q2", 1}, {3, "坏的", "bad"}, {4, "后面", "q1"}});
  answers["q1"] = Rows(1);
  answers["q2"] = Rows(2);
  {
    TFrmClHint d(nullptr, *coor);
    EXPECT_FALSE(Check(d));
    EXPECT_EQ(d.TabCount(), 2);
    EXPECT_FALSE(d.btnok->Enabled());
    EXPECT_EQ(ui.ShownTexts(), std::vector<std::string>{"no such table"});
  }
  answers[kListSql] = PolicyList({{1, "警告", "q0"}});
  answers["q0"] = Rows(0);
  TFrmClHint d(nullptr, *coor);
  EXPECT_TRUE(Check(d));
  EXPECT_EQ(d.TabCount(), 0);
}

// Columns take the titles the window gives their fields (else the field name) and the width
// of their texts; the dialog grows to show them, up to the screen.
TEST_F(PolicyDialogTest, ColumnsAreTitledAndSizedForTheirValues) {
  answers[kListSql] = PolicyList({{1, "警告", "q1"}});
  answers["q1"] = Rows(3);
  TFrmClHint d(nullptr, *coor);
  d.FieldTitle = [](std::string_view field) {
    return field == "f_xsxl_xsdj" ? std::string("限时限量价格") : std::string();
  };
  ASSERT_FALSE(Check(d));
  const TAdvDBGridEh& grid = *d.TabGrid(0);
  EXPECT_EQ(grid.Column(0).title, "f_spbm");
  EXPECT_EQ(grid.Column(1).title, "限时限量价格");
  const Font font = grid.GetFont();
  EXPECT_GE(grid.Column(0).width, ui.TextWidth(font, "01010002"));
  EXPECT_GE(grid.Column(1).width, ui.TextWidth(font, "限时限量价格"));
  EXPECT_GE(d.Width(), 541);
  EXPECT_LE(d.Width(), ui.ScreenArea().width);
}

// Without a printer the user is told so, and no report is made.
TEST_F(PolicyDialogTest, PrintingWithoutAPrinter) {
  answers[kListSql] = PolicyList({{1, "警告", "q1"}});
  answers["q1"] = Rows(3);
  TFrmClHint d(nullptr, *coor);
  ASSERT_FALSE(Check(d));
  ui.SetPrintResult(PrintResult::NoPrinter);
  ui.QueueAnswer("请准备好打印机", MsgAnswer::Ok);
  d.btnprint->Click();
  ASSERT_EQ(ui.Shown().size(), 2u);
  EXPECT_EQ(ui.Shown()[1].text, "没有可用的打印机，不能打印！");
  EXPECT_EQ(ui.Shown()[1].caption, "提示");
  EXPECT_TRUE(ui.Reports().empty());
}

}  // namespace
}  // namespace zid::testing
