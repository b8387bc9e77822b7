// Loading a bill from the server's bill array into the window, and the read-only state of a
// bill that may not be changed.

#include <optional>

#include "common/coor_error.h"
#include "common/coor_gateway.h"
#include "common/text_helpers.h"
#include "dialogs/hint.h"
#include "platform/errors.h"
#include "protocol/bill_array.h"
#include "protocol/bill_fields.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/rows/bill_rows.h"
#include "tenorprice/rows/record_copy.h"
#include "tenorprice/rules/making_date.h"
#include "tenorprice/tenor_price.h"

namespace zid {
namespace {

// A field's text, "" when the packet lacks the field.
class PacketReader {
 public:
  explicit PacketReader(const DataPacket& p) : p_(p) {}
  // The reader keeps a reference, so the packet must outlive it. FindField runs on every call, and
  // a missing field gives "" for any row.
  std::string Text(size_t row, std::string_view field) const {
    const int f = p_.FindField(field);
    return f < 0 ? std::string() : p_.AsText(row, f);
  }

 private:
  const DataPacket& p_;
};

}  // namespace

// The four toolbar buttons, N7 and the bill note all follow one flag, so a read-only bill can be
// neither changed, saved nor executed.
void TFrmTenorPrice::SetReadOnlyBill(bool on) {
  for (ToolButton* b : {btnDelBill, btnExeBill, btnInsert, btnSaveBill}) b->SetEnabled(!on);
  N7->SetEnabled(!on);
  MemoDjbz->SetReadOnly(on);
  // A store never edits pricing notes, whatever bill it loads.
  memospbz->SetReadOnly(on || state_.storePricing);
}

// Each grid is cut or grown to `rows` rows, and its body below the fixed rows is emptied. The last
// row of acg_bm is the footer, labelled with the same caption that ShowOriginalPriceRow writes.
void TFrmTenorPrice::ResetGrids(int rows) {
  state_.detailGoods.clear();
  for (TAdvColumnGrid* g : {acg_sp, acg_tm, acg_kb, acg_sx, acg_gys}) {
    g->BeginUpdate();
    g->SetRowCount(rows);
    g->ClearRows(g->FixedRows(), g->RowCount() - 1);
    g->EndUpdate();
  }
  acg_bm->BeginUpdate();
  acg_bm->SetRowCount(rows);
  acg_bm->ClearRows(acg_bm->FixedRows(), acg_bm->RowCount() - 1);
  acg_bm->SetCell(dept::kCode, acg_bm->RowCount() - 1, "原价格:");
  acg_bm->EndUpdate();
}

void TFrmTenorPrice::LoadBill() {
  // The busy window is held in an optional so it can be closed before the modal message and again
  // at the end; a second reset does nothing. If an Abort is thrown for an empty bill number,
  // unwinding closes it.
  std::optional<BusyWindow> busy;
  busy.emplace(this, "正在处理，请稍候...");
  if (state_.billNo.empty()) {
    Inform("请先输入要查询的单据号！");
    throw Abort();
  }
  Variant data1(
      LoadBillRequest{state_.billYm, state_.billNo, bill::kBillType, Context().operatorCode}
          .Text());
  Variant data2;
  if (!CallProc2(*Context().coordinator, CallProc2Code::LoadBill, data1, data2)) {
    ShowCoorError(Handle(), data1, "取商品基本信息时出错！");
  } else {
    // A reply of "0" makes the bill read-only, but its data is still loaded. If the call fails,
    // LoadBillData is skipped and the grids keep the previous bill, yet modified is still cleared.
    if (data1.AsText() == "0") {
      SetReadOnlyBill(true);
      busy.reset();
      Ui().ShowMessage({Context().hostAppHandle,
                        "该单据有不在您分管范围的部门，您不能修改、保存和执行！", "提示",
                        MsgIcon::Information, MsgButtons::Ok});
    } else {
      SetReadOnlyBill(false);
    }
    LoadBillData(data2);
  }
  busy.reset();
  state_.modified = false;
  // executed is set from f_zxbz in LoadBillData. After a failed call, it keeps the previous bill's
  // value.
  if (state_.executed) Inform("该单据已执行，不能修改其数据！");
}

void TFrmTenorPrice::LoadBillData(const Variant& bill) {
  ResetGrids(20);
  EmptyBillDataSets();
  // Row 1 is made current before any data arrives, so highlighting and the later notes start from
  // the first goods line.
  acg_sp->SetCurrent(acg_sp->Col(), 1, false);
  HighlightGoodsRow();

  if (const PacketPtr header = bill::SlotPacket(bill, bill::kHeaderSlot);
      header && header->RowCount() > 0) {
    const PacketReader h(*header);
    edtzdr->SetText(h.Text(0, "f_zdrmc"));
    state_.billMakerCode = h.Text(0, "f_zdrbm");
    edtzdrq->SetText(DashedDate(h.Text(0, "f_zdrq")));
    MemoDjbz->SetText(h.Text(0, "f_djbz"));
    state_.billNo = h.Text(0, "f_djh");
    edtdjh->SetText(state_.billNo);
    state_.adjustTypeCode = h.Text(0, "f_Lxbm");
    state_.periodCode = h.Text(0, "f_dqbm");
    const std::string serial = h.Text(0, "f_xh");
    // An empty serial is stored as 0.
    state_.billSerial = serial.empty() ? 0 : static_cast<int>(Variant(serial).AsInt());
    state_.adjustTypeCaption.clear();
    // The title gets a parenthesised caption only when the type code is set, cdstjlxda is active
    // and Locate finds the code. Otherwise the title has no parentheses.
    if (!state_.adjustTypeCode.empty() && cdstjlxda.Active() &&
        cdstjlxda.Locate("f_lxbm", Variant(state_.adjustTypeCode))) {
      state_.adjustTypeCaption = "(" + cdstjlxda.FieldByName("f_lxmc").AsString() + ")";
    }
    SetTitle("限时限量定价单" + state_.adjustTypeCaption + "修改");
    // A non-blank period code fixes the date span, so both pickers are disabled.
    const bool period = !TrimText(state_.periodCode).empty();
    dtpqs->SetEnabled(!period);
    dtpjs->SetEnabled(!period);
    state_.executed = h.Text(0, "f_zxbz") == "1";
  }

  // The notes are cleared before FillGoodsRows refills them by grid row.
  state_.lineNotes.Clear();
  FillGoodsRows(bill::SlotPacket(bill, bill::kGoodsSlot));
  AppendDepartmentLines(bill::SlotPacket(bill, bill::kDeptLineSlot), LineMode::Loaded);
  AppendDetailRecords(bill);
  ShowLineNote(acg_sp->Row());
  ShowGoodsDetail(acg_sp->Cell(sp::kCode, 1), 0);
}

void TFrmTenorPrice::FillGoodsRows(const PacketPtr& goods) {
  if (!goods || goods->RowCount() == 0) return;
  const DataPacket& p = *goods;
  const rows::PacketRows map(rows::GoodsColumns(), p);
  const int note = p.FindField("f_djbz");
  acg_sp->BeginUpdate();
  const int n = static_cast<int>(p.RowCount());
  // The grid grows on top of its current count. For example, after ResetGrids(20), five packet
  // rows make 25 rows. Packet row r goes to grid row k = r + 1, below the header.
  acg_sp->SetRowCount(acg_sp->RowCount() + n);
  for (int k = 1; k <= n; ++k) {
    const size_t r = static_cast<size_t>(k - 1);
    std::vector<std::string> c(static_cast<size_t>(acg_sp->ColCount()));
    map.ShowRow(r, c, k);
    acg_sp->SetRowCells(k, std::move(c));
    state_.lineNotes.Set(k, note < 0 ? std::string() : p.AsText(r, note));
  }
  acg_sp->EndUpdate();
}

// Barcodes, bundles, suppliers and attributes of a bill array: the fields their grids show.
void TFrmTenorPrice::AppendDetailRecords(const Variant& bill) {
  // For each slot, only the fields mapped by the columns are copied, using the target dataset's
  // field definitions. The built records are then appended to that dataset.
  const auto copy = [&](int slot, ClientDataSet& to, std::span<const rows::ColumnField> columns) {
    RecordCopier c(bill::SlotPacket(bill, slot), to.FieldDefs());
    for (std::string_view f : rows::MappedFields(columns)) c.Copy(f);
    AppendRecords(to, c.Build());
  };
  copy(bill::kBarcodeSlot, cdstm, rows::BarcodeColumns());
  copy(bill::kBundleSlot, cdskb, rows::BundleColumns());
  copy(bill::kSupplierSlot, cdsgys, rows::SupplierColumns());
  copy(bill::kAttributeSlot, cdssx, rows::AttributeColumns());
}

}  // namespace zid
