// The adjustment type and period command and its dialog.

#include <gtest/gtest.h>

#include "tenorprice/dialogs/adjust_type_dialog.h"
#include "tenorprice/window_fixture.h"

namespace zid::testing {
namespace {

class AdjustType : public WindowTest {
 protected:
  // Uses EXPECT_NE, not ASSERT_NE, because gtest's ASSERT macros can only be used in functions
  // that return void. Each caller asserts on the result itself.
  TFrmTenorPrice* OpenModi() {
    server.bills = {SampleBill("0000000001", 1)};
    TFrmTenorPrice* w = Open(kModeModi);
    EXPECT_NE(w, nullptr);
    return w;
  }
  // Runs the command with the dialog answered by picking `type` and `period` (when not
  // empty) and clicking the button captioned `button`.
  void Choose(TFrmTenorPrice* w, std::string type, std::string period, std::string button) {
    // Registered before the click because the modal dialog runs inside UserClick. The lambda
    // captures by value, so it keeps its own copies of the strings.
    ui.OnModal("FrmTjlx", [=](Form& f) {
      auto& d = dynamic_cast<TFrmTjlx&>(f);
      if (!type.empty()) d.cbtjlx->UserSelect(type);
      if (!period.empty()) d.cbtjdq->UserSelect(period);
      f.FindByCaption(button)->UserClick();
    });
    w->btndq->UserClick();
  }
  // Counts recorded queries whose text contains `table` anywhere. Only the first query that reads
  // the period list matches "tbTjdq".
  size_t Queries(const char* table) const {
    return static_cast<size_t>(
        std::count_if(server.queries.begin(), server.queries.end(),
                      [&](const auto& q) { return q.find(table) != std::string::npos; }));
  }
};

TEST_F(AdjustType, ConfirmTakesTypeAndPeriodAndFixesTheDates) {
  TFrmTenorPrice* w = OpenModi();
  ASSERT_NE(w, nullptr);
  Choose(w, "02 周末特价", "D01_2", "确定(&O)");
  // The dialog object stays attached to the window after it closes, so its caption and list items
  // can still be checked here.
  const TFrmTjlx& d = *w->FrmTjlx();
  EXPECT_EQ(d.Caption(), "特价类型，档期选择");
  EXPECT_EQ(d.cbtjdq->Items(), (std::vector<std::string>{"D01", "D01_2"}));
  EXPECT_EQ(w->dtpqs->Date(), "20080201");
  EXPECT_EQ(w->dtpjs->Date(), "20080301");
  EXPECT_FALSE(w->dtpqs->Enabled() || w->dtpjs->Enabled());
  EXPECT_EQ(w->Title(), "限时限量定价单(周末特价)修改");
  EXPECT_EQ(server.queries.back(),
            "select f_dqbm,f_xh,f_qsrq,f_jsrq from tbTjdq where f_qsrq>='20080115' order by "
            "f_dqbm,f_xh");

  // Reopened, the dialog shows the bill's choice; the lists are not read again.
  ui.OnModal("FrmTjlx", [](Form& f) {
    auto& dlg = dynamic_cast<TFrmTjlx&>(f);
    EXPECT_EQ(dlg.cbtjlx->Text(), "02 周末特价");
    EXPECT_EQ(dlg.cbtjdq->Text(), "D01_2");
    EXPECT_EQ(dlg.edtqsrq->Text(), "20080201");
  });
  w->btndq->UserClick();
  // Still 1 after the dialog is reopened, so the type and period lists were read only once.
  EXPECT_EQ(Queries("tbTjdq"), 1u);
}

TEST_F(AdjustType, NoPeriodKeepsTheTypeAndFreesTheDates) {
  TFrmTenorPrice* w = OpenModi();
  ASSERT_NE(w, nullptr);
  Choose(w, "", "D01", "确定(&O)");
  EXPECT_FALSE(w->dtpqs->Enabled());
  // The "无档期" button drops the period but keeps the type that is picked on the same call.
  Choose(w, "01 节日特价", "", "无档期(&C)");
  EXPECT_TRUE(w->dtpqs->Enabled() && w->dtpjs->Enabled());
  // Clearing the period enables the pickers again but does not reset the dates shown in them.
  EXPECT_EQ(w->dtpqs->Date(), "20080120") << "the dates stay";
  EXPECT_EQ(w->Title(), "限时限量定价单(节日特价)修改");
  ui.OnModal("FrmTjlx",
             [](Form& f) { EXPECT_EQ(dynamic_cast<TFrmTjlx&>(f).cbtjlx->Text(), "01 节日特价"); });
  w->btndq->UserClick();
}

TEST_F(AdjustType, ReturnChangesNothingOnceTheWindowIsShown) {
  TFrmTenorPrice* w = OpenModi();
  ASSERT_NE(w, nullptr);
  // "返回" cancels the dialog. The title stays without a type and the dates stay free.
  Choose(w, "02 周末特价", "D01_2", "返回(&E)");
  EXPECT_EQ(w->Title(), "限时限量定价单修改");
  EXPECT_TRUE(w->dtpqs->Enabled());
  // Pumps queued messages so that a pending close would have run before Released is checked.
  PumpMessages();
  EXPECT_FALSE(w->Released());
}

TEST_F(AdjustType, TypesWithoutPeriodsLeaveTheDatesFree) {
  // With no periods, opening in input mode still applies a type, as the title shows, but the
  // period list is disabled.
  server.periods.clear();
  TFrmTenorPrice* w = OpenInput();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Title(), "限时限量定价单(节日特价)录入");
  EXPECT_TRUE(w->dtpqs->Enabled());
  EXPECT_FALSE(w->FrmTjlx()->cbtjdq->Enabled());
}

TEST_F(AdjustType, WithoutTypesAndPeriodsTheCommandShowsNothing) {
  server.periods.clear();
  server.types.clear();
  TFrmTenorPrice* w = Open(kModeInput);
  ASSERT_NE(w, nullptr) << "the window stays open";
  // With no types and no periods, no dialog appears when the window opens or when the button is
  // clicked.
  EXPECT_TRUE(ui.ModalForms().empty());
  EXPECT_EQ(w->Title(), "限时限量定价单录入");
  w->btndq->UserClick();
  EXPECT_TRUE(ui.ModalForms().empty());
}

}  // namespace
}  // namespace zid::testing
