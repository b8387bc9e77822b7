// Saving a bill: the checks, the grids written back, the bill array sent to the server as a
// new bill or in place of the stored one; then the window moves on (AfterSave).

#include <optional>
#include <utility>
#include <vector>

#include "common/coor_error.h"
#include "common/coor_gateway.h"
#include "common/text_helpers.h"
#include "dialogs/hint.h"
#include "platform/errors.h"
#include "protocol/bill_array.h"
#include "tenorprice/dialogs/cl_hint.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/rows/bill_rows.h"
#include "tenorprice/rules/date_span.h"
#include "tenorprice/tenor_price.h"

namespace zid {
namespace {

// Every department line takes the bill's date span. The dates a line had are put back
// unless the server took the bill, so that a refused save leaves the bill as it was.
class LineDates {
 public:
  LineDates(ClientDataSet& lines, const std::string& start, const std::string& end)
      : lines_(lines), start_(lines.FieldByName("f_qsrq")), end_(lines.FieldByName("f_jsrq")) {
    lines_.DisableControls();
    for (lines_.First(); !lines_.Eof(); lines_.Next()) {
      std::string from = start_.AsString(), to = end_.AsString();
      if (from == start && to == end) continue;
      old_.push_back({lines_.GetBookmark(), std::move(from), std::move(to)});
      Write(start, end);
    }
    lines_.EnableControls();
  }
  ~LineDates() {
    if (kept_ || old_.empty()) return;
    lines_.DisableControls();
    for (const Old& o : old_) {
      lines_.GotoBookmark(o.record);
      Write(o.start, o.end);
    }
    lines_.EnableControls();
  }
  LineDates(const LineDates&) = delete;
  LineDates& operator=(const LineDates&) = delete;
  void Keep() { kept_ = true; }

 private:
  struct Old {
    Bookmark record;
    std::string start, end;
  };
  void Write(const std::string& start, const std::string& end) {
    lines_.Edit();
    start_.SetAsString(start);
    end_.SetAsString(end);
    lines_.Post();
  }
  ClientDataSet& lines_;
  Field &start_, &end_;
  std::vector<Old> old_;
  bool kept_ = false;
};

}  // namespace

void TFrmTenorPrice::btnExeBillClick(Control& sender) {
  if (&sender == btnExeBill)
    ExecutePath();
  else
    SavePath();
}

void TFrmTenorPrice::SavePath() {
  if (!InputMode() && !state_.modified) {
    Inform("尚未修改数据，无需保存！");
    return;
  }
  SaveBill();
  std::unique_ptr<TFrmClHint> dialog;
  BusyWindow busy(this, "正在检查执行策略，请稍候...");
  if (!PassPolicies(busy, dialog, true)) return;
  busy.Hide();
  Inform("保存成功！");
  AfterSave();
}

void TFrmTenorPrice::SaveBill() {
  if (state_.executed) {
    Inform("单据已执行，不能保存！");
    throw Abort();
  }
  if (TrimText(acg_sp->Cell(sp::kCode, 1)).empty()) {
    Inform("空单据不能保存！");
    throw Abort();
  }
  const std::string start = dtpqs->Date(), end = dtpjs->Date();
  if (const std::string refusal = rules::DateSpanRefusal(start, end, state_.params.serverDate);
      !refusal.empty()) {
    Warn(refusal);
    throw Abort();
  }
  if (!CheckGoodsLine(acg_sp->Row())) throw Abort();
  KeepLineNote();

  PumpMessages();
  std::optional<BusyWindow> busy;
  busy.emplace(this, "正在保存单据，请稍候...");
  const std::string number = BillNoText();
  cdszb.EmptyDataSet();
  cdssp.EmptyDataSet();
  StoreDeptLines();
  StoreBarcodes();
  StoreBundles();
  StoreSuppliers();
  ResetPriceHistory();  // Ctrl+Z never reaches back behind a save
  LineDates dates(cdslsdzb, start, end);
  StoreBillHeader(number);
  StoreGoodsLines(number);
  Variant reply;
  const bool stored = SendBill(reply);
  busy.reset();
  if (!stored) {
    ShowCoorError(Handle(), reply, "保存单据时出错！");
    throw Abort();
  }
  dates.Keep();
}

void TFrmTenorPrice::StoreBillHeader(const std::string& billNo) {
  cdszb.Append();
  cdszb.FieldByName("f_djh").SetAsString(billNo);
  cdszb.FieldByName("f_zdrq").SetAsString(Context().currentDate);
  cdszb.FieldByName("f_zdrbm").SetAsString(state_.billMakerCode);
  cdszb.FieldByName("f_zdrmc").SetAsString(edtzdr->Text());
  cdszb.FieldByName("f_djbz").SetAsString(MemoDjbz->Text());
  cdszb.FieldByName("f_lxbm").SetAsString(state_.adjustTypeCode);
  cdszb.FieldByName("f_dqbm").SetAsString(state_.periodCode);
  cdszb.FieldByName("f_xh").SetAsInteger(state_.billSerial);
  cdszb.Post();
}

// The goods lines up to the first row without a code or a name; a cell that is no number
// stops the save before the line is written.
void TFrmTenorPrice::StoreGoodsLines(const std::string& billNo) {
  rows::RecordRows goods(rows::GoodsColumns(), cdssp);
  goods.SetFixed({{"f_djh", Variant(billNo)}, {"f_xpbz", Variant(0)}});
  Field* note = &cdssp.FieldByName("f_djbz");
  cdssp.DisableControls();
  for (int row = 1; row <= acg_sp->LastBodyRow(); ++row) {
    if (TrimText(acg_sp->Cell(sp::kCode, row)).empty() ||
        TrimText(acg_sp->Cell(sp::kName, row)).empty())
      break;
    const std::vector<std::string>& cells = acg_sp->RowCells(row);
    const rows::RowValues values = goods.Read(cells);
    const std::pair<Field*, Variant> extra[] = {{note, Variant(state_.lineNotes.Get(row))}};
    goods.Append(cells, values, extra);
  }
  cdssp.EnableControls();
}

// The bill array to the server: in place of the stored bill, or as a new one whose number
// the window then shows.
bool TFrmTenorPrice::SendBill(Variant& reply) {
  Variant array = bill::MakeBillArray();
  array[bill::kHeaderSlot] = Variant(cdszb.Data());
  array[bill::kGoodsSlot] = Variant(cdssp.Data());
  array[bill::kBarcodeSlot] = Variant(cdstm.Data());
  array[bill::kSupplierSlot] = Variant(cdsgys.Data());
  array[bill::kBundleSlot] = Variant(cdskb.Data());
  array[bill::kDeptLineSlot] = Variant(cdslsdzb.Data());
  array[bill::kAttributeSlot] = Variant(cdssx.Data());
  const bool existing = !edtdjh->Text().empty();
  const CallProc2Code code = existing ? CallProc2Code::ReplaceBill : CallProc2Code::StoreNewBill;
  reply = Variant(StoreBillRequest{state_.billYm, existing ? state_.billNo : ""}.Text(code));
  if (!CallProc2(*Context().coordinator, code, reply, array)) return false;
  if (!existing) {
    state_.billNo = reply.AsText();
    edtdjh->SetText(state_.billNo);
  }
  return true;
}

void TFrmTenorPrice::AfterSave() {
  if (!InputMode()) {
    Variant reply(NavigationRequest{state_.billYm, state_.billNo, state_.navCondition}.Text(
        CallProcCode::NextBill));
    if (!CallProc(*Context().coordinator, CallProcCode::NextBill, reply)) {
      ShowCoorError(Handle(), reply, "");
      return;
    }
    const std::string next = reply.AsText();
    state_.modified = false;
    if (next != state_.billNo && next != "0") {
      state_.billNo = next;
      LoadBill();
    } else {
      Inform("已是末张定价单，没有单据可修改了！");
      Close();
    }
    return;
  }
  // A new bill starts with the note, type, period, dates and pricing notes of the last one.
  edtdjh->SetText("");
  state_.billNo.clear();
  EmptyBillDataSets();
  ResetGrids(20);
  acg_sp->SetCurrent(sp::kCode, 1, false);
  HighlightGoodsRow();
  ShowLineNote(1);
  state_.modified = false;
}

}  // namespace zid
