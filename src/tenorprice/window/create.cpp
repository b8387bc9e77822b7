// Creating the pricing window against the server, and showing it. Creation runs in steps;
// a step that stops sets closeOnShow (the window is shown all the same and closes itself),
// one that abandons leaves the caller without a window.

#include "common/coor_error.h"
#include "common/coor_gateway.h"
#include "lookup/dream_class.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "protocol/sql_text.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/rules/making_date.h"
#include "tenorprice/tenor_price.h"

namespace zid {

bool TFrmTenorPrice::FormCreate() {
  // Every step asks the server; a host that hands over none gets no window.
  if (!Context().coordinator) throw Error("没有可用的服务器连接，不能打开定价单窗口！");
  const ScopedFlag creating(creating_);
  return CreationSteps();
}

bool TFrmTenorPrice::CreationSteps() {
  PrepareControls();
  using StepFn = CreationStep (TFrmTenorPrice::*)();
  for (StepFn step : {&TFrmTenorPrice::ReadSystemParams, &TFrmTenorPrice::EnterStorePricing,
                      &TFrmTenorPrice::ReadServerDates, &TFrmTenorPrice::ReadPricingLists,
                      &TFrmTenorPrice::ReadOperator, &TFrmTenorPrice::ChooseDefaultDepartments,
                      &TFrmTenorPrice::OpenFirstBill}) {
    switch ((this->*step)()) {
      case CreationStep::Next: break;
      case CreationStep::Stop: return true;
      case CreationStep::Abandon: return false;
    }
  }
  BuildGoodsTree();
  acg_sp->SetCurrent(sp::kCode, acg_sp->Row(), false);
  acg_bm->SetCurrent(dept::kCostNoTax, acg_bm->Row(), false);
  acg_tm->SetCurrent(tm::kBarcode, acg_tm->Row(), false);
  acg_kb->SetCurrent(kb::kCode, acg_kb->Row(), false);
  acg_gys->SetCurrent(gys::kCode, acg_gys->Row(), false);
  HighlightGoodsRow();
  return true;
}

TFrmTenorPrice::CreationStep TFrmTenorPrice::StopCreation() {
  state_.closeOnShow = true;
  return CreationStep::Stop;
}

void TFrmTenorPrice::PrepareControls() {
  state_.closeOnShow = false;
  memospbz->SetReadOnly(false);
  state_.importByGoodsNumber = true;
  btnDream->SetDown(true);
  tbnsp->Click();
  SetDepartmentHeaders();
  RestoreLayout();
  state_.chosenDepts.clear();
  FtcTm->SetTabIndex(0);
  FtcTm->OnChange(*FtcTm);
}

// The lookup object, which reads the system parameters the window needs.
TFrmTenorPrice::CreationStep TFrmTenorPrice::ReadSystemParams() {
  HostContext& host = Context();
  dream_ = std::make_unique<TDreamClass>(host.coordinator, Handle());
  dream_->SetSpaceAccepts(true);
  state_.params = {};
  state_.params.employeeCode = host.operatorCode;
  const SysParamOptions options = {kParamStartYm,         kParamAccountingYm, kParamServerDate,
                                   kParamEmployeeName,    kParamOwnDept,      kParamCardLimit,
                                   kParamStorePriceRights};
  if (std::string error; !dream_->LoadSysParams(state_.params, options, error)) {
    Ui().ShowMessage({Handle(), error, "错误", MsgIcon::Error, MsgButtons::Ok});
    return StopCreation();
  }
  state_.billMakerCode = host.operatorCode;
  state_.memberCardLimit = state_.params.hykxc;
  state_.storePricing = state_.params.dwlx == "02" || state_.params.dwlx == "11";
  state_.navCondition = " f_zxbz=0 and f_djlx=3 ";
  return CreationStep::Next;
}

// A store prices its own department's bills, numbered from 9000000001, if it may at all.
TFrmTenorPrice::CreationStep TFrmTenorPrice::EnterStorePricing() {
  if (!state_.storePricing) return CreationStep::Next;
  if (!state_.params.mdzdysj) {
    Inform("门店没有自定义价格的权限，不能进入此模块！");
    return StopCreation();
  }
  state_.navCondition += " and f_djh>=9000000001";
  btnbm->Hide();
  memospbz->SetReadOnly(true);
  Variant data;
  if (!QueryData(*Context().coordinator,
                 "select f_bmmc from tbbmda where f_bmbm=" + SqlQuoted(state_.params.dybm), data)) {
    ShowCoorError(Handle(), data, "");
    return StopCreation();
  }
  cdspub.SetData(data);
  state_.storeDeptName = cdspub.IsEmpty() ? std::string() : cdspub.Fields(0).AsString();
  return CreationStep::Next;
}

// The accounting month must be the server's; its year-month and date belong to the module.
TFrmTenorPrice::CreationStep TFrmTenorPrice::ReadServerDates() {
  if (state_.params.serverDate.substr(0, 6) != state_.params.accountingYm) {
    Inform("系统尚未结转,请进行结转处理");
    return StopCreation();
  }
  HostContext& host = Context();
  Variant data;
  if (!GetCurYearMonth(*host.coordinator, data)) {
    Inform("取得当前年月时出错！");
    return CreationStep::Abandon;
  }
  host.currentYm = data.AsText();
  data = Variant();
  if (!GetCurDate(*host.coordinator, data)) {
    Inform("取得当前日期时出错！");
    return CreationStep::Abandon;
  }
  host.currentDate = data.AsText().substr(0, 8);
  return CreationStep::Next;
}

// The number of first-level department categories and the adjustment types.
TFrmTenorPrice::CreationStep TFrmTenorPrice::ReadPricingLists() {
  ICoorDisp& coor = *Context().coordinator;
  Variant data;
  if (!QueryData(coor, "select count(*)  from tbdjbmflda where f_jb=1", data)) {
    ShowCoorError(Handle(), data, "");
    return StopCreation();
  }
  cdspub.SetData(data);
  state_.level1CategoryCount =
      cdspub.IsEmpty() ? 0 : static_cast<int>(cdspub.Fields(0).AsInteger());
  data = Variant();
  if (!QueryData(coor, "select f_lxbm,f_lxmc,f_xc from tbTjlxda where f_djlx=3 order by f_lxbm",
                 data)) {
    ShowCoorError(Handle(), data, "");
    return StopCreation();
  }
  cdstjlxda.SetData(data);
  return CreationStep::Next;
}

TFrmTenorPrice::CreationStep TFrmTenorPrice::ReadOperator() {
  HostContext& host = Context();
  Variant data(host.operatorCode);
  if (!GetBaseInfo(*host.coordinator, 1, data) || !data.IsPacket()) {
    Inform("取制单人时出错！");
    return CreationStep::Abandon;
  }
  cdspub.SetData(data);
  host.operatorName = cdspub.IsEmpty() ? std::string() : cdspub.FieldByName("f_zymc").AsString();
  edtzdr->SetText(host.operatorName);
  return CreationStep::Next;
}

// The department tree and the set new lines take; unit type "10" has a fixed one.
TFrmTenorPrice::CreationStep TFrmTenorPrice::ChooseDefaultDepartments() {
  BuildDepartmentTree();
  if (state_.closeOnShow) return CreationStep::Stop;
  if (state_.params.dwlx == "10") {
    btnbm->Hide();
    if (!FixedDepartmentSelection()) return CreationStep::Stop;
  }
  return CreationStep::Next;
}

// An empty bill of the current month, then in mode "input" the adjustment type of the new
// bill, in mode "modi" the month's last bill.
TFrmTenorPrice::CreationStep TFrmTenorPrice::OpenFirstBill() {
  const HostContext& host = Context();
  edtMonth->SetText(host.currentYm + "-");
  edtzdrq->SetText(DashedDate(host.currentDate));
  if (IsDateText(host.currentDate)) {
    dtpqs->SetDate(host.currentDate);
    dtpjs->SetDate(host.currentDate);
  }
  state_.billYm = host.currentYm;
  edtdjh->SetReadOnly(true);
  ShowOriginalPriceRow(dept::kFirstLine, 0);
  EmptyBillDataSets();
  cdsgetbm.EmptyDataSet();
  cdsgetsp.EmptyDataSet();
  acg_sp->SetCurrent(acg_sp->Col(), 1, false);
  if (InputMode()) {
    btndqClick();
  } else {
    Variant reply(
        NavigationRequest{state_.billYm, "", state_.navCondition}.Text(CallProcCode::LastBill));
    if (!CallProc(*host.coordinator, CallProcCode::LastBill, reply)) {
      state_.closeOnShow = true;
      ShowCoorError(Handle(), reply, "");
      return CreationStep::Stop;
    }
    if (reply.AsText() == "0") {
      Inform("没有单据可修改！");
      state_.executed = true;
    } else {
      state_.billNo = reply.AsText();
      LoadBill();
    }
  }
  SetTitle(ModeTitle());
  return CreationStep::Next;
}

void TFrmTenorPrice::FormShow() {
  if (InputMode()) {
    for (ToolButton* b :
         {btnfirst, btnprior, btnnext, btnlast, btnbillno, btndate, btnym, btnDelBill}) {
      b->Hide();
    }
  }
  if (state_.closeOnShow) Close();
}

}  // namespace zid
