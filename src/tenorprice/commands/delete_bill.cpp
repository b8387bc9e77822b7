// Deleting the bill on screen, then showing the next one; after the last bill the empty
// window takes neither a save nor another delete.

#include "common/coor_error.h"
#include "common/coor_gateway.h"
#include "tenorprice/tenor_price.h"

namespace zid {

void TFrmTenorPrice::btnDelBillClick() {
  if (state_.executed) {
    Inform("单据已执行，不能删除！");
    return;
  }
  if (!AskBeforeDiscarding("你确实要删除当前单据吗？")) return;
  const std::string deleted = state_.billNo;
  Variant data1(DeleteBillRequest{state_.billYm, deleted}.Text());
  Variant data2;
  if (!CallProc2(*Context().coordinator, CallProc2Code::DeleteBill, data1, data2)) {
    ShowCoorError(Handle(), data1, "删除单据时出错！");
    return;
  }
  Inform("成功删除单据！");
  // The deleted bill's records go with its lines: nothing of it is left to store or show.
  EmptyBillDataSets();
  ResetGrids(20);

  Variant reply(
      NavigationRequest{state_.billYm, deleted, state_.navCondition}.Text(CallProcCode::NextBill));
  if (!CallProc(*Context().coordinator, CallProcCode::NextBill, reply)) {
    ShowCoorError(Handle(), reply, "");
    return;
  }
  const std::string next = reply.AsText();
  if (next != deleted && next != "0") {
    state_.billNo = next;
    LoadBill();
    return;
  }
  ShowOriginalPriceRow(acg_bm->Row(), 0);
  Inform("已是末张定价单，没有单据可修改了！");
  state_.executed = true;
}

}  // namespace zid
