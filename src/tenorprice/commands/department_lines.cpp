// Department price lines: the request packet of a goods request, the category check on its
// reply, appending the reply's lines to the bill, and duplicating or removing grid lines.

#include "platform/dates.h"
#include "platform/errors.h"
#include "protocol/bill_fields.h"
#include "tenorprice/dialogs/select_bm.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/rows/bill_rows.h"
#include "tenorprice/rows/record_copy.h"
#include "tenorprice/tenor_price.h"

namespace zid {

PacketPtr TFrmTenorPrice::DepartmentRequest(const std::string& goodsCode) {
  const TreeView& tree = *selectBM_->tnbm;
  cdsgetbm.EmptyDataSet();
  cdsgetbm.DisableControls();
  for (size_t i = 1; i < state_.chosenDepts.size(); ++i) {
    const TreeNode* node = tree.NodeAt(state_.chosenDepts[i]);
    if (!node) continue;
    std::string category;
    if (node->ImageIndex() == kNodeCategory) {
      category = TFrmSelectBM::NodeCode(*node);
    } else if (const TreeNode* parent = node->Parent()) {
      category = TFrmSelectBM::NodeCode(*parent);
      if (category.empty()) category = parent->Text();
    }
    cdsgetbm.AppendRecord({Variant(3), Variant(goodsCode), Variant(node->ImageIndex()),
                           Variant(TFrmSelectBM::NodeCode(*node)), Variant(category)});
  }
  cdsgetbm.EnableControls();
  return cdsgetbm.Data();
}

void TFrmTenorPrice::CheckDepartmentCategory(const Variant& lines) const {
  if (state_.chosenDepts.size() < 2 || !lines.IsPacket()) return;
  const TreeNode* top = selectBM_->tnbm->NodeAt(state_.chosenDepts.front());
  if (!top) return;
  const std::string topCode = TFrmSelectBM::NodeCode(*top);
  const DataPacket& p = *lines.Packet();
  const int kind = p.FieldIndex("f_bmlx"), code = p.FieldIndex("f_bmbm");
  for (size_t r = 0; r < p.RowCount(); ++r) {
    if (p.IsNull(r, kind) || p.Value(r, kind).AsInt() != 0) continue;
    if (p.AsText(r, code).rfind(topCode, 0) != 0) {
      throw Error("您选中的部门分类和已有部门分类不一致！");
    }
    return;
  }
}

void TFrmTenorPrice::AppendDepartmentLines(const PacketPtr& lines, LineMode lineMode) {
  if (!lines || lines->RowCount() == 0) return;
  RecordCopier c(lines, cdslsdzb.FieldDefs());
  for (std::string_view f :
       {"f_spbm",      "f_flbm", "f_plxh", "f_bmbm",   "f_bmmc",   "f_bmlx", "f_zhjj", "f_xsdj",
        "f_hyj",       "f_zdsj", "f_jgfs", "f_qssj",   "f_jssj",   "f_xlsl", "f_xdsl", "f_sdxl",
        "f_xsxl_xsdj", "f_fmbz", "f_tgj",  "f_jyztbm", "f_jyztmc", "f_sphh", "f_sl"}) {
    c.Copy(f);
  }
  if (lineMode == LineMode::New) {
    // A line fresh from the server starts from the values in effect.
    c.Copy("f_yzhjj", "f_zhjj")
        .Copy("f_yxsdj", "f_xsdj")
        .Copy("f_yhyj", "f_hyj")
        .Copy("f_yzdsj", "f_zdsj")
        .Copy("f_yxdsl", "f_xdsl")
        .Copy("f_yxljg", "f_xsxl_xsdj")
        .Copy("f_ytgj", "f_tgj")
        .Copy("f_yqsrq", "f_qsrq")
        .Copy("f_yjsrq", "f_jsrq")
        .CopyReplacing("f_yxc", "f_xc", -1, 0);
    c.Fill("f_xc", Variant(state_.memberCardLimit))
        .Fill("f_qsrq", Variant(dtpqs->Date()))
        .Fill("f_jsrq", Variant(dtpjs->Date()));
  } else {
    // A stored line keeps the values it had when it entered the bill: its own current
    // values are this bill's prices, not what was in effect before them.
    for (const char* f : rows::PreviousLineFields()) c.Copy(f);
    c.Copy("f_xc").Copy("f_qsrq").Copy("f_jsrq");
  }
  c.AppendTo(cdslsdzb);

  if (lineMode == LineMode::Loaded) {
    // The pickers show the dates of the last line.
    const size_t last = lines->RowCount() - 1;
    const int from = lines->FindField("f_qsrq"), to = lines->FindField("f_jsrq");
    if (from >= 0 && IsDateText(lines->AsText(last, from)))
      dtpqs->SetDate(lines->AsText(last, from));
    if (to >= 0 && IsDateText(lines->AsText(last, to))) dtpjs->SetDate(lines->AsText(last, to));
  }
}

// The current cell is taken as if it were left, and the copy becomes current as it is: its
// start time is refused only once the user leaves one of its own cells.
void TFrmTenorPrice::DuplicateDepartmentLine() {
  const int row = acg_bm->Row();
  if (row < dept::kFirstLine) return;
  ValidatePriceCell(row, acg_bm->Col());
  std::vector<std::string> copy = acg_bm->RowCells(row);
  acg_bm->InsertRows(row + 1, 1);
  acg_bm->SetRowCells(row + 1, std::move(copy));
  for (int r = dept::kFirstLine;
       r <= acg_bm->LastBodyRow() && !acg_bm->Cell(dept::kCode, r).empty(); ++r) {
    acg_bm->SetCell(dept::kLineNo, r, std::to_string(r - 1));
  }
  state_.modified = true;
  acg_bm->SetCurrent(acg_bm->Col(), row + 1, false);
  ShowOriginalPriceRow(row + 1, 0);
  ResetPriceHistory();  // the lines below moved: earlier steps name other lines now
}

void TFrmTenorPrice::DeleteDepartmentLine() {
  const int row = acg_bm->Row();
  if (row < dept::kFirstLine || acg_bm->Cell(dept::kCode, row).empty()) return;
  if (!AskBeforeDiscarding("你确实要删除当前行吗？")) return;
  acg_bm->RemoveRows(row, 1);
  acg_bm->InsertRows(acg_bm->LastBodyRow() + 1, 1);
  int r = dept::kFirstLine;
  for (; r <= acg_bm->LastBodyRow() && !acg_bm->Cell(dept::kCode, r).empty(); ++r) {
    acg_bm->SetCell(dept::kLineNo, r, std::to_string(r - 1));
  }
  ShowOriginalPriceRow(acg_bm->Row(), 0);
  state_.modified = true;
  ResetPriceHistory();
}

}  // namespace zid
