// Moving between bills: by the server's order, by number, by making date, by year-month.

#include "common/coor_error.h"
#include "common/coor_gateway.h"
#include "common/year_month.h"
#include "dialogs/flat_dialog.h"
#include "dialogs/select_bill.h"
#include "platform/dates.h"
#include "platform/gbk.h"
#include "protocol/sql_text.h"
#include "tenorprice/rules/making_date.h"
#include "tenorprice/tenor_price.h"

namespace zid {

// One move by the server's order. `edgeMessage` is said when the reply names no other bill.
void TFrmTenorPrice::MoveToBill(CallProcCode code, const char* edgeMessage) {
  Variant reply(NavigationRequest{state_.billYm, state_.billNo, state_.navCondition}.Text(code));
  if (!CallProc(*Context().coordinator, code, reply)) {
    ShowCoorError(Handle(), reply, "");
    return;
  }
  const std::string r = reply.AsText();
  if (r != state_.billNo && r != "0") {
    state_.billNo = r;
    LoadBill();
  } else {
    Inform(edgeMessage);
  }
}

void TFrmTenorPrice::btnfirstClick() {
  MoveToBill(CallProcCode::FirstBill, "已是首张定价单");
}

void TFrmTenorPrice::btnpriorClick() {
  MoveToBill(CallProcCode::PriorBill, "已是首张定价单");
}

void TFrmTenorPrice::btnnextClick() {
  MoveToBill(CallProcCode::NextBill, "已是末张定价单");
}

void TFrmTenorPrice::btnlastClick() {
  MoveToBill(CallProcCode::LastBill, "已是末张定价单");
}

void TFrmTenorPrice::btnbillnoClick() {
  if (!selectBill_) selectBill_ = std::make_unique<TFrmSelectBill>(this);
  // The list follows the year-month being browsed, so that the chosen number is loaded
  // from the month it belongs to.
  if (!IsYearMonth(state_.billYm)) return;
  Variant data;
  if (!QueryData(*Context().coordinator,
                 "select f_djh,f_zdrq,f_zdrbm,f_zdrmc,f_djbz from tb" + state_.billYm +
                     "_spdj_zb where " + state_.navCondition,
                 data)) {
    ShowCoorError(Handle(), data, "");
    return;
  }
  selectBill_->cdsbills.SetData(data);
  if (selectBill_->cdsbills.IsEmpty()) {
    Ui().ShowMessage({Handle(), "尚无可供修改的定价单！", ApplicationTitle(), MsgIcon::Information,
                      MsgButtons::Ok});
    return;
  }
  if (selectBill_->ShowModal() != mrOk) return;
  const std::string chosen = selectBill_->cdsbills.FieldByName("f_djh").AsString();
  if (chosen == edtdjh->Text()) return;
  edtdjh->SetText(chosen);
  state_.billNo = chosen;
  LoadBill();
}

void TFrmTenorPrice::btndateClick() {
  std::string text = edtzdrq->Text();
  FlatInputQuery("输入", "请输入入账日期(得到该日期最小单号):", text);
  if (text == edtzdrq->Text()) return;
  const auto refuse = [this] {
    Ui().ShowMessage({Handle(), "入账日期不合法！", "错误", MsgIcon::Error, MsgButtons::Ok});
  };
  const std::optional<std::string> date = ReadMakingDate(text);
  if (!date) return refuse();
  const std::string shownYm = state_.billYm, shownNo = state_.billNo;
  try {
    state_.billYm = date->substr(0, 6);
    const NavigationRequest request{state_.billYm, "",
                                    state_.navCondition + " and f_zdrq=" + SqlQuoted(*date)};
    Variant reply(request.Text(CallProcCode::FirstBill));
    if (!CallProc(*Context().coordinator, CallProcCode::FirstBill, reply)) {
      ShowCoorError(Handle(), reply, "");
      return;
    }
    state_.billNo = reply.AsText();
    LoadBill();
  } catch (const std::exception&) {
    refuse();
  }
  // The year-month edit follows the bill shown; when none could be loaded, the window goes
  // on from the bill it still shows.
  if (edtdjh->Text() == state_.billNo) {
    edtMonth->SetText(state_.billYm + "-");
  } else {
    state_.billYm = shownYm;
    state_.billNo = shownNo;
  }
}

void TFrmTenorPrice::btnymClick() {
  std::vector<std::string> months;
  MonthList(state_.params.qyny, Context().currentYm, months);
  std::vector<std::string> items;
  for (const auto& m : months) items.push_back(m.substr(0, 4) + "年" + m.substr(4, 2) + "月");
  std::string chosen;
  if (!FlatChooseQuery("选择", "请选择单据年月:", items, chosen)) return;
  // The digits around the two-byte "年": bytes 1 to 4 and 7 to 8.
  const std::string ym = GbkMid(chosen, 1, 4) + GbkMid(chosen, 7, 2);
  if (ym == state_.billYm) return;
  if (!IsYearMonth(ym)) {
    Ui().ShowMessage({Handle(), "单据年月不合法！", "错误", MsgIcon::Error, MsgButtons::Ok});
    return;
  }
  state_.billYm = ym;
  edtMonth->SetText(ym + "-");
  Variant reply(
      NavigationRequest{state_.billYm, "", state_.navCondition}.Text(CallProcCode::LastBill));
  if (!CallProc(*Context().coordinator, CallProcCode::LastBill, reply)) {
    ShowCoorError(Handle(), reply, "取得末张的单据号时出错！");
    return;
  }
  if (reply.AsText() == "0") {
    Inform("所选年月没有单据可修改！");
    return;
  }
  edtdjh->SetText(reply.AsText());
  state_.billNo = reply.AsText();
  LoadBill();
}

}  // namespace zid
