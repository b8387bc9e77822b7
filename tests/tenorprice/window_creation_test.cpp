// Creating, showing and closing the pricing window: both modes, every way creation can
// fail, and the sizes and layouts kept in the settings file.

#include <gtest/gtest.h>

#include "common/settings.h"
#include "tenorprice/dialogs/adjust_type_dialog.h"
#include "tenorprice/dialogs/select_bm.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/window_fixture.h"

namespace zid::testing {
namespace {

// Each test gets its own settings folder, scripted UI, fake server and host from WindowTest, so
// settings written by one test do not reach another.
class WindowCreation : public WindowTest {};

TEST_F(WindowCreation, ModiOpensOnTheLastUnexecutedBill) {
  // Two bills; the second has three goods and type "01", and it is the one the window opens on.
  server.bills = {SampleBill("0000000001"), SampleBill("0000000002", 3)};
  server.bills[1].type = "01";
  TFrmTenorPrice* w = Open(kModeModi);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Name(), "FrmTenorPricemodi");
  EXPECT_EQ(w->Title(), "限时限量定价单(节日特价)修改");
  EXPECT_EQ(w->Caption(), w->Title());
  EXPECT_EQ(w->edtdjh->Text(), "0000000002");
  EXPECT_EQ(w->edtMonth->Text(), "200801-");
  EXPECT_EQ(w->edtzdrq->Text(), "2008-01-15");
  EXPECT_EQ(w->edtzdr->Text(), "张三");
  // SampleBill builds goods codes as "0101000" plus the goods number, so row 3 holds 01010003.
  EXPECT_EQ(w->acg_sp->Cell(sp::kCode, 3), "01010003");
  EXPECT_EQ(w->acg_sp->Cell(sp::kTaxIn, 1), "13.00%");
  EXPECT_EQ(w->acg_bm->Cell(dept::kCode, 2), "1001");
  // The department grid's last row holds the label 原价格: instead of a department code.
  EXPECT_EQ(w->acg_bm->Cell(dept::kCode, w->acg_bm->RowCount() - 1), "原价格:");
  EXPECT_TRUE(w->btnfirst->Visible() && w->btnDelBill->Visible() && w->btnym->Visible());
  EXPECT_TRUE(w->btnSaveBill->Enabled());
  EXPECT_FALSE(w->PanelRight->Visible()) << "the goods tree starts hidden";
  EXPECT_TRUE(w->btnDream->Down());
  EXPECT_EQ(w->memospbz->Text(), "备注1");
  EXPECT_EQ(w->acg_sp->Col(), sp::kCode);
  EXPECT_EQ(w->acg_bm->Col(), dept::kCostNoTax);
  EXPECT_EQ(w->acg_gys->Col(), gys::kCode);
  // 4 tree nodes: the root, two top categories and one placeholder.
  EXPECT_EQ(w->tv_goods->Count(), 4) << "root, two top categories, one placeholder";
  EXPECT_TRUE(Messages().empty());
}

TEST_F(WindowCreation, InputOpensEmptyWithTheChosenTypeInItsTitle) {
  TFrmTenorPrice* w = OpenInput();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Name(), "FrmTenorPriceinput");
  EXPECT_EQ(w->Title(), "限时限量定价单(节日特价)录入");
  // Input mode hides the navigation, lookup and delete buttons.
  for (ToolButton* b : {w->btnfirst, w->btnprior, w->btnnext, w->btnlast, w->btnbillno, w->btndate,
                        w->btnym, w->btnDelBill}) {
    EXPECT_FALSE(b->Visible()) << b->Name();
  }
  EXPECT_TRUE(w->btndq->Visible() && w->btnbm->Visible() && w->btnSaveBill->Visible());
  EXPECT_FALSE(w->dtpqs->Enabled()) << "the period fixes the dates";
  EXPECT_EQ(w->dtpqs->Date(), "20080120");
  EXPECT_TRUE(w->acg_sp->Cell(sp::kCode, 1).empty());
  EXPECT_EQ(w->edtMonth->Text(), "200801-");
  EXPECT_EQ(RequestedDepartments(*w), (std::vector<std::string>{"0101", "0102"}))
      << "the leaf categories of the first category";
  // The handler runs when the click below shows FrmTjlx modally, and checks that the dialog comes
  // up on the bill's type and period.
  ui.OnModal("FrmTjlx", [](Form& f) {
    auto& d = dynamic_cast<TFrmTjlx&>(f);
    EXPECT_EQ(d.cbtjlx->Text(), "01 节日特价");
    EXPECT_EQ(d.cbtjdq->Text(), "D01") << "the bill's type and period";
  });
  w->btndq->UserClick();
}

// How a failed creation ends: the window closes itself when shown, or never exists.
enum class Outcome { ClosesOnShow, NoWindow, StaysOpen };

// setup changes the fake server before the window opens, and an empty message means no message box
// at all.
struct FailureCase {
  const char* name;
  void (*setup)(FakeServer&);
  const char* mode;
  const char* message;  // "" : none
  const char* caption;
  Outcome outcome;
};

// Each case makes one creation step fail, either by putting its request in failing or by setting
// succeedTimes for it.
const FailureCase kFailures[] = {
    {"params", [](FakeServer& s) { s.failing.insert("GetSysParams"); }, kModeModi,
     "取得系统参数时出错！", "错误", Outcome::ClosesOnShow},
    {"storeRight",
     [](FakeServer& s) {
       s.params["dwlx"] = "02";
       s.params["mdzdysj"] = "0";
     },
     kModeModi, "门店没有自定义价格的权限，不能进入此模块！", "提示", Outcome::ClosesOnShow},
    {"storeName",
     [](FakeServer& s) {
       s.params["dwlx"] = "11";
       s.failing.insert("query:tbbmda");
     },
     kModeModi, "服务器拒绝了请求", "错误", Outcome::ClosesOnShow},
    {"notClosed", [](FakeServer& s) { s.ym = "200712"; }, kModeModi, "系统尚未结转,请进行结转处理",
     "提示", Outcome::ClosesOnShow},
    {"yearMonth", [](FakeServer& s) { s.succeedTimes["GetCurYearMonth"] = 1; }, kModeModi,
     "取得当前年月时出错！", "提示", Outcome::NoWindow},
    {"date", [](FakeServer& s) { s.succeedTimes["GetCurDate"] = 1; }, kModeModi,
     "取得当前日期时出错！", "提示", Outcome::NoWindow},
    {"categories", [](FakeServer& s) { s.failing.insert("query:tbdjbmflda"); }, kModeModi,
     "服务器拒绝了请求", "错误", Outcome::ClosesOnShow},
    {"types", [](FakeServer& s) { s.failing.insert("query:tbTjlxda"); }, kModeInput,
     "服务器拒绝了请求", "错误", Outcome::ClosesOnShow},
    {"operator", [](FakeServer& s) { s.succeedTimes["GetBaseInfo"] = 1; }, kModeModi,
     "取制单人时出错！", "提示", Outcome::NoWindow},
    {"noDepartments", [](FakeServer& s) { s.departments.clear(); }, kModeModi,
     "没有您分管的定价部门，请先在“职员权限模块”中加入，才能进行定价！", "提示",
     Outcome::ClosesOnShow},
    {"departmentRequest",
     [](FakeServer& s) {
       // The department request fails while one bill exists, so the server's error follows the
       // message after a line break and the window stays open.
       s.failing.insert(FakeServer::Name(CallProcCode::PricingDepartments));
       s.bills = {SampleBill("0000000001")};
     },
     kModeModi, "获取定价部门分类时出错！\r\n服务器拒绝了请求", "错误", Outcome::StaysOpen},
    {"unit10", [](FakeServer& s) { s.params["dwlx"] = "10"; }, kModeModi,
     "请先到定价部门分类中添加第一级为99，\r\n第二级为999的定价部门分类", "提示",
     Outcome::ClosesOnShow},
    {"lastBill", [](FakeServer& s) { s.failing.insert(FakeServer::Name(CallProcCode::LastBill)); },
     kModeModi, "服务器拒绝了请求", "错误", Outcome::ClosesOnShow},
    {"noBill", [](FakeServer&) {}, kModeModi, "没有单据可修改！", "提示", Outcome::StaysOpen},
    {"adjustCancelled", [](FakeServer&) {}, kModeInput, "", "", Outcome::ClosesOnShow},
    {"adjustLists", [](FakeServer& s) { s.failing.insert("query:tbTjdq"); }, kModeInput,
     "服务器拒绝了请求", "错误", Outcome::ClosesOnShow},
};

class CreationFailure : public WindowTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CreationFailure, ShowsItsMessageAndEndsAsDesigned) {
  const FailureCase& c = GetParam();
  c.setup(server);
  TFrmTenorPrice* w = Open(c.mode);
  if (*c.message) {
    // Exactly one box is expected; every text shown is printed when the count is wrong.
    ASSERT_EQ(ui.Shown().size(), 1u) << ::testing::PrintToString(Messages());
    EXPECT_EQ(ui.Shown()[0].text, c.message);
    EXPECT_EQ(ui.Shown()[0].caption, c.caption);
  } else {
    EXPECT_TRUE(Messages().empty());
  }
  const bool notified = host.received.size() == 1;
  switch (c.outcome) {
    case Outcome::ClosesOnShow:
      EXPECT_EQ(w, nullptr);
      EXPECT_TRUE(notified) << "closing tells the host";
      // Even a failing window saves the goods grid layout on its way out.
      EXPECT_NE(ReadGridSetting("TenorPrice_acg_sp", ""), "") << "layout saved on the way out";
      break;
    case Outcome::NoWindow:
      EXPECT_EQ(w, nullptr);
      EXPECT_TRUE(host.received.empty());
      // No window of any kind is left behind.
      EXPECT_TRUE(OpenWindows().empty());
      break;
    case Outcome::StaysOpen:
      ASSERT_NE(w, nullptr);
      EXPECT_TRUE(host.received.empty());
      break;
  }
}

// The case's name becomes each instance's parameter name.
INSTANTIATE_TEST_SUITE_P(EveryStep, CreationFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& p) { return std::string(p.param.name); });

// With no bill the window opens but cannot edit; adding a bill and clicking the last-bill button
// then loads it.
TEST_F(WindowCreation, NoBillLeavesAnUnsaveableWindowWhoseNavigationWorks) {
  TFrmTenorPrice* w = Open(kModeModi);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->acg_sp->CanEdit(sp::kCode, 1)) << "nothing to edit";
  server.bills = {SampleBill("0000000007")};
  ui.ClearShown();
  w->btnlast->UserClick();
  EXPECT_EQ(w->edtdjh->Text(), "0000000007");
}

// Unit type 02 with department 2001 limits which bills are loaded and fixes the department to
// 2001.
TEST_F(WindowCreation, StorePricingFiltersBillsAndFixesTheDepartment) {
  server.params["dwlx"] = "02";
  server.params["dybm"] = "2001";
  server.bills = {SampleBill("9000000001")};
  TFrmTenorPrice* w = Open(kModeModi);
  ASSERT_NE(w, nullptr);
  // The request text is the year-month 200801, a tab, then the filter ending in f_djh>=9000000001.
  EXPECT_EQ(server.Requests(CallProcCode::LastBill).back(),
            "200801\t f_zxbz=0 and f_djlx=3  and f_djh>=9000000001")
      << "the last-bill request carries the filter";
  EXPECT_FALSE(w->btnbm->Visible());
  EXPECT_EQ(RequestedDepartments(*w), std::vector<std::string>{"2001"});
  const TreeView& tree = *w->FrmSelectBM()->tnbm;
  // Node 3 shows the fixed department with its name, and both it and node 1 are ticked.
  EXPECT_EQ(tree.NodeAt(3)->Text(), "2001 本店");
  EXPECT_TRUE(tree.NodeAt(1)->Checked() && tree.NodeAt(3)->Checked());
}

// Under unit type 11 the pricing note stays read-only after another bill loads, while the bill
// note stays editable.
TEST_F(WindowCreation, StorePricingKeepsThePricingNoteReadOnlyAcrossLoads) {
  server.params["dwlx"] = "11";
  server.bills = {SampleBill("9000000001"), SampleBill("9000000002")};
  TFrmTenorPrice* w = Open(kModeModi);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->memospbz->ReadOnly());
  w->btnfirst->UserClick();
  EXPECT_EQ(w->edtdjh->Text(), "9000000001");
  EXPECT_TRUE(w->memospbz->ReadOnly());
  EXPECT_FALSE(w->MemoDjbz->ReadOnly());
}

TEST_F(WindowCreation, UnitTen_TicksTheFixedCategories) {
  server.params["dwlx"] = "10";
  // Three department rows: first level 99 and second level 99999, one of them carrying department
  // 9901. Requests name 99999.
  server.departments = {{0, "99", "固定", 1, 0, 0, "", ""},
                        {0, "99999", "固定部门", 2, 1, 0, "", ""},
                        {0, "99999", "固定部门", 2, 1, 1, "9901", "甲"}};
  TFrmTenorPrice* w = Open(kModeModi);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->btnbm->Visible());
  EXPECT_EQ(RequestedDepartments(*w), std::vector<std::string>{"99999"});

  // With only the first-level row left, creation ends and the message asks only for the
  // second-level category, unlike the unit10 failure case.
  server.departments.pop_back();
  server.departments.pop_back();
  EXPECT_EQ(Open(kModeModi), nullptr);
  EXPECT_EQ(Messages().back(), "请先到定价部门分类中添加第二级为999的定价部门分类");
}

TEST_F(WindowCreation, SizesAndLayoutsComeBackAtTheNextOpen) {
  server.bills = {SampleBill("0000000001")};
  TFrmTenorPrice* w = Open(kModeModi);
  ASSERT_NE(w, nullptr);
  w->Splitter1->UserDrag(60);
  w->Splitter2->UserDrag(-40);
  const int goodsHeight = w->acg_sp->Height(), tmHeight = w->PanelTm->Height();
  // 212 is the 152 the grid has with no stored height (see the next test) plus the drag of 60.
  EXPECT_EQ(goodsHeight, 212);
  w->acg_sp->SetColumnVisible(sp::kRemark, false);
  w->acg_bm->SetColumnWidth(0, 80);
  // The exit question is answered Yes, so the window closes and tells the host once.
  ui.QueueAnswer("你确认要退出", MsgAnswer::Yes);
  w->btnExit->UserClick();
  EXPECT_EQ(host.received.size(), 1u);
  EXPECT_EQ(ui.Shown().back().caption, "提问");
  EXPECT_EQ(ui.Shown().back().text, "你确认要退出限时限量定价单修改吗？");
  // Lets the closing finish before the window is opened again.
  PumpMessages();

  w = Open(kModeModi);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->acg_sp->Height(), goodsHeight);
  EXPECT_EQ(w->PanelTm->Height(), tmHeight);
  EXPECT_FALSE(w->acg_sp->Column(sp::kRemark).visible);
  // The width of 80 set on column 0 is not kept, and 30 comes back.
  EXPECT_EQ(w->acg_bm->Column(0).width, 30) << "the line-number column is always 30 wide";
}

TEST_F(WindowCreation, AStoredSizeThatIsNoNumberKeepsTheCurrentSize) {
  // A stored height that is no number leaves the goods grid at 152, while the panel takes the
  // stored 200.
  WriteGridSetting("TenorPrice_acg_sp", "high");
  WriteGridSetting("TenorPrice_paneltm", "200");
  TFrmTenorPrice* w = Open(kModeModi);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->acg_sp->Height(), 152);
  EXPECT_EQ(w->PanelTm->Height(), 200);
  // The no-bill notice is the only box, so the bad setting shows none.
  EXPECT_TRUE(Messages() == std::vector<std::string>{"没有单据可修改！"});
}

TEST_F(WindowCreation, ExitAnsweredNoKeepsTheWindow) {
  TFrmTenorPrice* w = Open(kModeModi);
  ASSERT_NE(w, nullptr);
  ui.QueueAnswer("你确认要退出", MsgAnswer::No);
  w->btnExit->UserClick();
  // Answering No leaves the window unreleased and the host not notified.
  EXPECT_FALSE(w->Released());
  EXPECT_TRUE(host.received.empty());
}

}  // namespace
}  // namespace zid::testing
