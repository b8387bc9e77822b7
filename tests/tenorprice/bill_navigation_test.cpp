// Loading bills and moving between them.

#include <gtest/gtest.h>

#include "dialogs/hint.h"
#include "dialogs/select_bill.h"
#include "tenorprice/dialogs/adjust_type_dialog.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/window_fixture.h"

namespace zid::testing {
namespace {

class Navigation : public WindowTest {
 protected:
  // The window opens on the third bill. The first bill's making date, 20080110, is used by the
  // making-date test. ClearShown drops whatever was shown while opening.
  TFrmTenorPrice* OpenOnThree() {
    server.bills = {SampleBill("0000000001", 1), SampleBill("0000000002", 2),
                    SampleBill("0000000003", 3)};
    server.bills[0].makingDate = "20080110";
    TFrmTenorPrice* w = Open(kModeModi);
    EXPECT_NE(w, nullptr);
    ui.ClearShown();
    return w;
  }
  // Counts the LoadBill requests the server has recorded. An unchanged count proves that a move
  // stopped at an end without reloading.
  int Loads() const { return static_cast<int>(server.Requests(CallProc2Code::LoadBill).size()); }
};

TEST_F(Navigation, MovesByTheServersOrderAndSaysWhenAtAnEnd) {
  TFrmTenorPrice* w = OpenOnThree();
  ASSERT_NE(w, nullptr);
  struct Step {
    ToolButton* button;
    const char* bill;     // on screen afterwards
    const char* message;  // "" : none
  };
  // Starts from the third bill, so "next" first reports the end. From then on each step either
  // loads a neighbouring bill or repeats the end message.
  const Step steps[] = {
      {w->btnnext, "0000000003", "已是末张定价单"},
      {w->btnprior, "0000000002", ""},
      {w->btnfirst, "0000000001", ""},
      {w->btnprior, "0000000001", "已是首张定价单"},
      {w->btnfirst, "0000000001", "已是首张定价单"},
      {w->btnnext, "0000000002", ""},
      {w->btnlast, "0000000003", ""},
      {w->btnlast, "0000000003", "已是末张定价单"},
  };
  for (const Step& s : steps) {
    ui.ClearShown();
    const int loads = Loads();
    ASSERT_TRUE(s.button->UserClick());
    EXPECT_EQ(w->edtdjh->Text(), s.bill) << s.button->Name();
    // An empty message marks a step that must load exactly one bill.
    if (*s.message) {
      EXPECT_EQ(Messages(), std::vector<std::string>{s.message}) << s.button->Name();
      EXPECT_EQ(Loads(), loads) << "no reload at an end";
    } else {
      EXPECT_TRUE(Messages().empty()) << s.button->Name();
      EXPECT_EQ(Loads(), loads + 1);
    }
  }
  // The navigation request carries the year-month and the filter, separated by a tab.
  EXPECT_EQ(server.procs.back().request, "200801\t f_zxbz=0 and f_djlx=3 ");
}

TEST_F(Navigation, AFailedMoveChangesNothing) {
  TFrmTenorPrice* w = OpenOnThree();
  ASSERT_NE(w, nullptr);
  // When PriorBill fails, the window shows the server's refusal and keeps the third bill on
  // screen.
  server.failing.insert(FakeServer::Name(CallProcCode::PriorBill));
  w->btnprior->UserClick();
  EXPECT_EQ(Messages(), std::vector<std::string>{"服务器拒绝了请求"});
  EXPECT_EQ(w->edtdjh->Text(), "0000000003");

  // The first-bill lookup succeeds here but loading that bill fails. The grid still holds the
  // third bill's lines.
  server.failing.insert(FakeServer::Name(CallProc2Code::LoadBill));
  ui.ClearShown();
  w->btnfirst->UserClick();
  EXPECT_EQ(Messages(), std::vector<std::string>{"取商品基本信息时出错！\r\n服务器拒绝了请求"});
  EXPECT_EQ(w->edtdjh->Text(), "0000000003") << "the window keeps what it showed";
  EXPECT_EQ(w->acg_sp->Cell(sp::kCode, 3), "01010003");
}

TEST_F(Navigation, PicksABillByNumber) {
  TFrmTenorPrice* w = OpenOnThree();
  ASSERT_NE(w, nullptr);
  ui.OnModal("FrmSelectBill", [](Form& f) {
    auto& d = dynamic_cast<TFrmSelectBill&>(f);
    d.dgdView->UserClickRow(0);
    d.btnOk->UserClick();
  });
  w->btnbillno->UserClick();
  EXPECT_EQ(w->edtdjh->Text(), "0000000001");
  EXPECT_EQ(server.queries.back(),
            "select f_djh,f_zdrq,f_zdrbm,f_zdrmc,f_djbz from tb200801_spdj_zb where  f_zxbz=0 "
            "and f_djlx=3 ");

  const int loads = Loads();
  // Clicking OK without picking a row keeps the current bill, and the count shows it is not loaded
  // again.
  ui.OnModal("FrmSelectBill", [](Form& f) { dynamic_cast<TFrmSelectBill&>(f).btnOk->UserClick(); });
  w->btnbillno->UserClick();
  EXPECT_EQ(Loads(), loads) << "the bill already shown is not loaded again";

  // With no bills, the button only reports that there is nothing to modify.
  server.bills.clear();
  w->btnbillno->UserClick();
  EXPECT_EQ(Messages().back(), "尚无可供修改的定价单！");
}

TEST_F(Navigation, OpensTheFirstBillOfAMakingDate) {
  TFrmTenorPrice* w = OpenOnThree();
  ASSERT_NE(w, nullptr);
  ui.QueueInput("2008-01-10");
  w->btndate->UserClick();
  ASSERT_EQ(ui.Inputs().size(), 1u);
  EXPECT_EQ(ui.Inputs()[0].caption, "输入");
  EXPECT_EQ(ui.Inputs()[0].prompt, "请输入入账日期(得到该日期最小单号):");
  // value is the text the prompt offered before the queued answer replaced it.
  EXPECT_EQ(ui.Inputs()[0].value, "2008-01-15");
  EXPECT_EQ(w->edtdjh->Text(), "0000000001");
  bool sent = false;
  // Passes if any FirstBill request carries the making-date condition.
  for (const auto& r : server.Requests(CallProcCode::FirstBill))
    sent = sent || r.find(" and f_zdrq='20080110'") != std::string::npos;
  EXPECT_TRUE(sent);

  const size_t requests = server.procs.size();
  // Neither a cancelled prompt nor the date already shown sends a request.
  ui.QueueInput(std::nullopt);  // cancelled: the text stays as it was
  w->btndate->UserClick();
  ui.QueueInput(w->edtzdrq->Text());
  w->btndate->UserClick();
  EXPECT_EQ(server.procs.size(), requests);

  // A day without bills: the server's "0" cannot be loaded; the window stays on its bill.
  ui.ClearShown();
  ui.QueueInput("2008-01-12");
  w->btndate->UserClick();
  EXPECT_EQ(Messages(), std::vector<std::string>{"取商品基本信息时出错！\r\n服务器拒绝了请求"});
  EXPECT_EQ(w->edtdjh->Text(), "0000000001");
  // The month field keeps its "200801-" form after the failed load.
  EXPECT_EQ(w->edtMonth->Text(), "200801-");
  w->btnnext->UserClick();
  EXPECT_EQ(w->edtdjh->Text(), "0000000002") << "moves on from the bill shown";

  // The inputs are an impossible month, text that is not a date, and an impossible day. Each gives
  // a single error box.
  for (const char* bad : {"2008-13-01", "明天", "2008-02-30"}) {
    ui.ClearShown();
    ui.QueueInput(bad);
    w->btndate->UserClick();
    ASSERT_EQ(ui.Shown().size(), 1u) << bad;
    EXPECT_EQ(ui.Shown()[0].text, "入账日期不合法！");
    EXPECT_EQ(ui.Shown()[0].caption, "错误");
  }
}

TEST_F(Navigation, OpensTheLastBillOfAChosenYearMonth) {
  TFrmTenorPrice* w = OpenOnThree();
  ASSERT_NE(w, nullptr);
  const size_t requests = server.procs.size();
  // Choosing the month already shown sends nothing. The list is newest first.
  ui.QueueChoice("2008年01月");  // the month shown: nothing happens
  w->btnym->UserClick();
  ASSERT_EQ(ui.Choices().size(), 1u);
  EXPECT_EQ(ui.Choices()[0].items,
            (std::vector<std::string>{"2008年01月", "2007年12月", "2007年11月"}));
  EXPECT_EQ(ui.Choices()[0].caption, "选择");
  EXPECT_EQ(server.procs.size(), requests);

  ui.QueueChoice("2007年12月");
  // Going to the first bill first makes the later switch to December's last bill, 0000000003, a
  // visible change. The month request is second to last because a LoadBill request follows it.
  w->btnfirst->UserClick();
  w->btnym->UserClick();
  EXPECT_EQ(w->edtMonth->Text(), "200712-");
  EXPECT_EQ(w->edtdjh->Text(), "0000000003");
  EXPECT_EQ(server.procs[server.procs.size() - 2].request, "200712\t f_zxbz=0 and f_djlx=3 ");

  // A month without bills reports that there is nothing to modify.
  server.bills.clear();
  ui.ClearShown();
  ui.QueueChoice("2007年11月");
  w->btnym->UserClick();
  EXPECT_EQ(Messages(), std::vector<std::string>{"所选年月没有单据可修改！"});

  // A failing LastBill request puts its own message before the server's refusal.
  server.failing.insert(FakeServer::Name(CallProcCode::LastBill));
  ui.ClearShown();
  ui.QueueChoice("2008年01月");
  w->btnym->UserClick();
  EXPECT_EQ(Messages(), std::vector<std::string>{"取得末张的单据号时出错！\r\n服务器拒绝了请求"});
}

TEST_F(Navigation, ABillWithForeignDepartmentsLoadsReadOnly) {
  server.bills = {SampleBill("0000000001", 2)};
  server.bills[0].foreign = true;
  TFrmTenorPrice* w = Open(kModeModi);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(ui.Shown().size(), 1u);
  EXPECT_EQ(ui.Shown()[0].text, "该单据有不在您分管范围的部门，您不能修改、保存和执行！");
  // owner is checked against 0x55, which the message expects to be the host application's handle.
  EXPECT_EQ(ui.Shown()[0].owner, 0x55u) << "owned by the host application";
  for (ToolButton* b : {w->btnDelBill, w->btnExeBill, w->btnInsert, w->btnSaveBill}) {
    EXPECT_FALSE(b->Enabled()) << b->Name();
  }
  EXPECT_FALSE(w->N7->Enabled());
  EXPECT_TRUE(w->MemoDjbz->ReadOnly() && w->memospbz->ReadOnly());
  EXPECT_EQ(w->acg_sp->Cell(sp::kCode, 2), "01010002") << "all lines are still shown";

  // Moving to a bill without foreign departments enables the buttons and the note again.
  server.bills.push_back(SampleBill("0000000002", 1));
  w->btnnext->UserClick();
  EXPECT_TRUE(w->btnSaveBill->Enabled() && w->N7->Enabled());
  EXPECT_FALSE(w->memospbz->ReadOnly());
}

TEST_F(Navigation, AnExecutedBillSaysSoAndRefusesEditing) {
  server.bills = {SampleBill("0000000001", 1)};
  server.bills[0].executed = 1;
  TFrmTenorPrice* w = Open(kModeModi);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Messages(), std::vector<std::string>{"该单据已执行，不能修改其数据！"});
  // The executed-bill message is shown only after the busy hint has closed, so FrmHint is null.
  EXPECT_EQ(FrmHint(), nullptr) << "said after the busy window has gone";
  EXPECT_FALSE(w->acg_bm->CanEdit(dept::kCardLimit, 2));
  EXPECT_FALSE(w->acg_sp->CanEdit(sp::kCode, 2));
}

TEST_F(Navigation, LoadingABillSetsHeaderStateAndTheDatesOfItsLastLine) {
  // The period shows in the dialog as the period and its serial joined by "_", so D01 with serial
  // 2 reads "D01_2". The date pickers take their dates from the second goods' last line.
  Bill b = SampleBill("0000000001", 2);
  b.type = "02";
  b.period = "D01";
  b.serial = 2;
  b.goods[1].lines[1].from = "20080201";
  b.goods[1].lines[1].to = "20080229";
  b.makerName = "李四";
  b.note = "单据备注";
  server.bills = {b, SampleBill("0000000002", 1)};
  // The second bill has no type, and its goods note is cleared. Moving to it must reset the title,
  // the dates and the note.
  server.bills[1].goods[0].note.clear();
  TFrmTenorPrice* w = Open(kModeModi);
  ASSERT_NE(w, nullptr);
  w->btnfirst->UserClick();
  EXPECT_EQ(w->Title(), "限时限量定价单(周末特价)修改");
  ui.OnModal("FrmTjlx", [](Form& f) {
    auto& d = dynamic_cast<TFrmTjlx&>(f);
    EXPECT_EQ(d.cbtjlx->Text(), "02 周末特价");
    EXPECT_EQ(d.cbtjdq->Text(), "D01_2") << "the period and its serial";
  });
  w->btndq->UserClick();
  EXPECT_FALSE(w->dtpqs->Enabled()) << "a period fixes the dates";
  EXPECT_EQ(w->dtpqs->Date(), "20080201");
  EXPECT_EQ(w->dtpjs->Date(), "20080229");
  EXPECT_EQ(w->edtzdr->Text(), "李四");
  EXPECT_EQ(w->MemoDjbz->Text(), "单据备注");
  EXPECT_EQ(w->acg_sp->Cell(sp::kDecimals, 1), "是");
  EXPECT_EQ(w->acg_sp->Cell(sp::kPurchase, 1), "地采");
  EXPECT_EQ(w->acg_sp->Cell(sp::kWeighing, 1), "标准");
  EXPECT_EQ(w->acg_sp->Cell(sp::kBatch, 1), "否");

  w->btnnext->UserClick();
  EXPECT_EQ(w->Title(), "限时限量定价单修改");
  EXPECT_TRUE(w->dtpqs->Enabled());
  EXPECT_EQ(w->memospbz->Text(), "");
  ASSERT_TRUE(w->acg_sp->UserClickCell(sp::kName, 2));
  EXPECT_EQ(w->memospbz->Text(), "") << "no note of the previous bill is left behind";
}

}  // namespace
}  // namespace zid::testing
