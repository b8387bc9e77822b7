// "批  量": the leaf goods that match the user's query conditions enter the bill, each not yet
// in it through its own goods request, as if its code had been entered by hand.

#include <optional>
#include <unordered_set>

#include "common/coor_error.h"
#include "common/coor_gateway.h"
#include "common/text_helpers.h"
#include "dialogs/hint.h"
#include "protocol/sql_text.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/tenor_price.h"

namespace zid {
namespace {

// The fields the conditions are composed over: the label offered, the expression written
// into the condition (the base query's aliases), and its size.
struct BatchField {
  const char* label;
  const char* name;
  int size;
};
constexpr BatchField kBatchFields[] = {
    {"商品编码", "s.f_spbm", 20}, {"商品货号", "f_sphh", 20},   {"商品名称", "f_spmc", 60},
    {"商品品牌", "f_sppp", 20},   {"规格型号", "s.f_ggxh", 20}, {"商品产地", "s.f_spcd", 20},
    {"建挡日期", "f_jdrq", 8},    {"商品条码", "f_sptm", 20},   {"供应商编码", "f_gysbm", 20}};

// The joins make barcodes and suppliers usable in conditions; distinct folds the rows they
// multiply.
constexpr const char* kBatchBaseQuery =
    "select distinct s.f_spbm from tbspda s left join tbsptm t on(s.f_spbm=t.f_spbm) left join "
    "tbgysdz g on (s.f_spbm=g.f_spbm) where f_mj=1 ";

}  // namespace

void TFrmTenorPrice::DefineBatchQueryFields() {
  for (const BatchField& f : kBatchFields) cdshide.AddField(f.name, FieldType::Text, f.size);
  cdshide.CreateDataSet();
  hideSource_ = std::make_unique<DataSetSource>(cdshide);
  adghide->SetDataSource(hideSource_.get());
  for (const BatchField& f : kBatchFields) adghide->AddColumn(f.name, f.label);
}

// A store batches only the goods it may price: those whose longest code prefix in its list
// of adjustable goods is marked, as entry by code decides.
std::string TFrmTenorPrice::BatchQuery(std::string_view condition) const {
  std::string sql = kBatchBaseQuery;
  if (state_.storePricing) {
    sql +=
        " and exists (select 1 from tbmdzdjsp z where z.f_zdjbz=1 and "
        "left(s.f_spbm,len(z.f_spbm))=z.f_spbm and z.f_bmbm=" +
        SqlQuoted(state_.params.dybm) +
        " and not exists (select 1 from tbmdzdjsp y where y.f_bmbm=z.f_bmbm and "
        "left(s.f_spbm,len(y.f_spbm))=y.f_spbm and len(y.f_spbm)>len(z.f_spbm)))";
  }
  condition = TrimText(condition);
  if (!condition.empty()) sql += " and (" + std::string(condition) + ")";
  return sql;
}

bool TFrmTenorPrice::GoToEntryLine() {
  int row = 1;
  while (row < acg_sp->RowCount() - 1 && !acg_sp->Cell(sp::kLineNo, row).empty()) ++row;
  return acg_sp->SetRow(row);
}

void TFrmTenorPrice::ToolButton2Click() {
  if (!GoToEntryLine()) return;
  std::string condition;
  if (!adghide->Query("商品查询条件设置：", condition)) return;
  const std::string sql = BatchQuery(condition);

  std::optional<BusyWindow> busy;
  busy.emplace(this, "正在处理，请稍候...");
  Variant data;
  if (!QueryData(*Context().coordinator, sql, data)) {
    busy.reset();
    ShowCoorError(Handle(), data, "");
    return;
  }
  const PacketPtr codes = data.IsPacket() ? data.Packet() : DataPacket::Empty({});
  busy->Hide();
  if (!Ask("共有商品" + std::to_string(codes->RowCount()) + "个，确定要录入吗？")) return;
  busy->Show();
  AddBatchGoods(*codes, *busy);
}

// A failing goods ends the batch; the goods added before it stay, and the bill shows them
// and counts as changed either way.
void TFrmTenorPrice::AddBatchGoods(const DataPacket& codes, BusyWindow& busy) {
  const int current = acg_sp->Row();
  const auto finish = [&] {
    state_.modified = true;
    ShowGoodsDetail(acg_sp->Cell(sp::kCode, current), current);
  };
  std::unordered_set<std::string> inBill = GoodsKeysInBill(sp::kCode);
  const int total = static_cast<int>(codes.RowCount());
  busy.Progress(0, total, "已处理商品 %n / %N");
  int row = 1;  // rows above the one filled last stay filled
  try {
    for (int i = 0; i < total; ++i) {
      std::string code = codes.AsText(static_cast<size_t>(i), 0);
      if (inBill.insert(code).second) {
        while (row < acg_sp->RowCount() && !acg_sp->Cell(sp::kCode, row).empty()) ++row;
        ScopedFlag filling(state_.batchFilling);
        FetchGoodsInfo(row, std::move(code));
      }
      busy.Progress(i + 1, total, "已处理商品 %n / %N");
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

}  // namespace zid
