// Executing a bill: the question, a save when the bill has changes, the execution policies
// with their dialog, and the execute request.

#include <optional>

#include "common/coor_error.h"
#include "common/coor_gateway.h"
#include "dialogs/hint.h"
#include "protocol/bill_array.h"
#include "tenorprice/dialogs/cl_hint.h"
#include "tenorprice/rows/bill_rows.h"
#include "tenorprice/tenor_price.h"

namespace zid {

bool TFrmTenorPrice::PassPolicies(BusyWindow& busy, std::unique_ptr<TFrmClHint>& dialog,
                                  bool savedNow) {
  dialog = std::make_unique<TFrmClHint>(this, *Context().coordinator);
  dialog->FieldTitle = [this](std::string_view field) { return GridTitleOf(field); };
  bool clear = false;
  try {
    clear = dialog->CheckPolicies(state_.params.serverDate, state_.billYm, Context().operatorCode,
                                  edtdjh->Text(), bill::kBillType);
  } catch (const std::exception&) {
    // A bill not saved by this command must not be called saved.
    busy.Hide();
    Inform(savedNow ? "保存成功，检查策略出错！" : "检查策略出错！");
    return false;
  }
  if (clear) return true;
  busy.Hide();
  return dialog->ShowModal() == mrOk;
}

// The goods grid's title of a field, else the department grid's; only columns the user may
// see have titles (the hidden ones carry numbers or field names).
std::string TFrmTenorPrice::GridTitleOf(std::string_view field) const {
  const std::pair<const TAdvColumnGrid*, std::span<const rows::ColumnField>> grids[] = {
      {acg_sp, rows::GoodsColumns()}, {acg_bm, rows::DeptLineColumns()}};
  for (const auto& [grid, columns] : grids) {
    for (const rows::ColumnField& c : columns) {
      if (c.field && EqualsIgnoreCase(c.field, field) && grid->Column(c.col).tag == 0)
        return grid->Column(c.col).header;
    }
  }
  return {};
}

void TFrmTenorPrice::ExecutePath() {
  if (!Ask("你确实要执行当前单据吗？")) return;
  const bool saveFirst = InputMode() || state_.modified;
  if (saveFirst) SaveBill();
  PumpMessages();
  std::unique_ptr<TFrmClHint> dialog;
  std::optional<BusyWindow> busy;
  busy.emplace(this, "正在检查执行策略，请稍候...");
  if (!PassPolicies(*busy, dialog, saveFirst)) return;
  busy->Window().SetText("正在执行，请稍候...");
  busy->Show();
  Variant data1(ExecuteBillRequest{bill::kBillType, state_.billYm, Context().currentDate,
                                   Context().operatorCode, Context().operatorName, edtdjh->Text()}
                    .Text());
  Variant data2;
  const bool executed = CallProc2(*Context().coordinator, CallProc2Code::ExecuteBill, data1, data2);
  busy.reset();
  dialog.reset();
  if (!executed) {
    ShowCoorError(Handle(), data1, "执行单据时出错！");
    return;
  }
  AfterSave();
  Inform("成功执行单据！");
}

}  // namespace zid
