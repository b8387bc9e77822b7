// A goods enters the bill: the checks a goods code must pass, the goods request with the
// chosen departments, and the goods line filled from the reply together with its
// department lines and detail records. Also the lines an import brings.

#include "common/coor_error.h"
#include "common/coor_gateway.h"
#include "lookup/dream_class.h"
#include "platform/errors.h"
#include "protocol/bill_array.h"
#include "protocol/requests.h"
#include "protocol/sql_text.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/rows/bill_rows.h"
#include "tenorprice/tenor_price.h"

namespace zid {

// A refused code leaves the row's code, number and name empty, with the code current.
void TFrmTenorPrice::RefuseGoods(int row) {
  for (int col : {sp::kCode, sp::kNumber, sp::kName}) acg_sp->SetCell(col, row, "");
  acg_sp->SetCurrent(sp::kCode, row, false);
  throw Abort();
}

bool TFrmTenorPrice::GoodsOnOtherLine(int row, const std::string& code) const {
  for (int r = 1; r < acg_sp->RowCount(); ++r)
    if (r != row && acg_sp->Cell(sp::kCode, r) == code) return true;
  return false;
}

// Checks in this order: a line already filled, the same goods on another line, a store's
// adjustable goods, the operator's goods rights, the goods in the archive.
void TFrmTenorPrice::EnterGoods(int row, std::string code) {
  if (code.empty()) return;
  const StringGrid& g = *acg_sp;
  if (!g.Cell(sp::kCode, row).empty() && !g.Cell(sp::kName, row).empty() &&
      !g.Cell(sp::kLineNo, row).empty())
    return;
  if (GoodsOnOtherLine(row, code)) {
    Inform("该商品已经录入,您可以选中，然后修改!");
    RefuseGoods(row);
  }
  if (state_.storePricing && !IsStoreAdjustable(code)) {
    Warn("该商品不是门店可调价商品，不允许调价!");
    RefuseGoods(row);
  }
  if (!dream_->CheckGoodsRight(code, Context().operatorCode)) {
    Warn("该商品不在您分管范围,不能录入!");
    RefuseGoods(row);
  }
  Variant data;
  if (!QueryData(*Context().coordinator, "select f_mj from tbspda where f_spbm=" + SqlQuoted(code),
                 data)) {
    ShowCoorError(Handle(), data, "查找商品是否存在时出错！");
    return;
  }
  cdspub.SetData(data);
  if (cdspub.IsEmpty()) {
    Inform("该商品不存在，不能录入！");
    acg_sp->SetCell(sp::kCode, row, "");
    acg_sp->SetCurrent(sp::kCode, row, false);
    throw Abort();
  }
  FetchGoodsInfo(row, code);
}

// The store's adjustable goods are kept by code prefix; the longest prefix decides.
bool TFrmTenorPrice::IsStoreAdjustable(const std::string& code) {
  Variant data;
  if (!QueryData(*Context().coordinator,
                 "select f_zdjbz from tbmdzdjsp where left(" + SqlQuoted(code) +
                     ",len(f_spbm))=f_spbm and f_bmbm=" + SqlQuoted(state_.params.dybm) +
                     " order by len(f_spbm) desc",
                 data)) {
    ShowCoorError(Handle(), data, "");
    return false;
  }
  cdspub.SetData(data);
  return !cdspub.IsEmpty() && cdspub.Fields(0).AsString() == "1";
}

// Without chosen departments the server prices the goods in the operator's whole range.
void TFrmTenorPrice::FetchGoodsInfo(int row, std::string code) {
  const bool chosen = state_.chosenDepts.size() >= 2;
  Variant data1 =
      chosen ? Variant(DepartmentRequest(code))
             : Variant(RangeGoodsRequest{code, bill::kBillType, Context().operatorCode}.Text());
  Variant data2;
  const CallProc2Code service =
      chosen ? CallProc2Code::GoodsForDepartments : CallProc2Code::GoodsForRange;
  const bool ok = CallProc2(*Context().coordinator, service, data1, data2);
  const PacketPtr goods = ok ? bill::SlotPacket(data2, bill::kGoodsSlot) : nullptr;
  if (!goods || goods->RowCount() == 0) {
    ShowCoorError(Handle(), ok ? Variant() : data1, "取商品基本信息时出错！");
    throw Abort();
  }
  const PacketPtr lines = bill::SlotPacket(data2, bill::kDeptLineSlot);
  if (lines) CheckDepartmentCategory(Variant(lines));

  acg_sp->InsertRows(acg_sp->RowCount() - 1, 1);
  FillGoodsLine(row, *goods, 0);
  AppendDepartmentLines(lines, LineMode::New);
  AppendDetailRecords(data2);
  KeepLineNote();  // a note typed before the goods was entered stays its line's
  ShowLineNote(acg_sp->Row());
  if (!state_.batchFilling) ShowGoodsDetail(code, row);
}

void TFrmTenorPrice::FillGoodsLine(int row, const DataPacket& goods, size_t record) {
  std::vector<std::string> cells = acg_sp->RowCells(row);
  rows::PacketRows(rows::GoodsEntryColumns(), goods).ShowRow(record, cells, row);
  acg_sp->SetRowCells(row, std::move(cells));
}

// Each goods takes the first row without a line number, and its weighing mode too.
void TFrmTenorPrice::AppendGoodsRows(const DataPacket& goods, size_t first) {
  const rows::PacketRows map(rows::GoodsColumns(), goods);
  acg_sp->BeginUpdate();
  for (int target = 1; first < goods.RowCount(); ++first) {
    acg_sp->InsertRows(acg_sp->RowCount() - 1, 1);
    while (!acg_sp->Cell(sp::kLineNo, target).empty()) ++target;
    std::vector<std::string> cells = acg_sp->RowCells(target);
    map.ShowRow(first, cells, target);
    acg_sp->SetRowCells(target, std::move(cells));
  }
  acg_sp->EndUpdate();
}

}  // namespace zid
