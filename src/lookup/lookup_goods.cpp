#include "lookup/lookup_goods.h"

#include <algorithm>

#include "common/coor_gateway.h"
#include "common/number_helpers.h"
#include "lookup/goods_sql.h"
#include "platform/number_text.h"

namespace zid {
namespace {

constexpr std::string_view kGoodsKind = "goods";

using Columns = std::vector<std::pair<std::string, int>>;

// Columns in units of the width of "a", and the list width in the same units.
Columns GoodsColumns(int kind, bool withStock) {
  Columns cols{{"商品编码", 15}};
  if (kind == kGoodsByNumber) cols.emplace_back("商品货号", 15);
  cols.insert(cols.end(), {{"商品名称", 25}, {"商品规格", 20}, {"零售单价", 10}, {"生产厂商", 20}});
  if (withStock) cols.emplace_back("库存数量", 10);
  return cols;
}

int GoodsListUnits(int kind, const std::string& stockInLookup) {
  // The width counts a stock column whenever the switch is not "0", although the column
  // itself comes only with "1".
  const int base = kind == kGoodsByNumber ? 109 : 94;
  return stockInLookup != "0" ? base + 10 : base;
}

}  // namespace

void TDreamClass::LookupGoods(int kind, Control& parent, int left, int top, Color color,
                              GoodsLookupResult& result, std::string_view searchText,
                              Control* cancelFocus, Control* acceptFocus) {
  if (Level_ > 0) {
    // A drill-down: refill the open list in place, under the focus, result and geometry
    // of the call that opened it.
    ListGoods();
    return;
  }
  CancelFocus_ = cancelFocus;
  AcceptFocus_ = acceptFocus;
  GoodsKind_ = static_cast<std::uint8_t>(kind);
  SearchText_ = std::string(searchText);
  GoodsResult_ = &result;
  result = GoodsLookupResult{};

  if (!Query(LookupParamsSql())) return;
  const LocateOptions anyCase{.caseInsensitive = true};
  if (!ResultData_.Locate("f_Csmc", Variant("dqny"), anyCase)) {
    ShowError("没有可利用的系统当前年月！");
    return;
  }
  CurYearMonth_ = ResultData_.FieldByName("f_csz").AsString();
  StockInLookup_ = ResultData_.Locate("f_Csmc", Variant("lxckkc"), anyCase)
                       ? ResultData_.FieldByName("f_csz").AsString()
                       : "0";

  PreparePopup(parent, std::string(kGoodsKind));
  if ((kind == kGoodsByCode || kind == kGoodsByNumber) && searchText.empty()) return;
  SetupColumns(GoodsColumns(kind, StockInLookup_ == "1"), GoodsListUnits(kind, StockInLookup_),
               color);
  PlacePopup(left, top);

  PopupList_->ClearItems();
  if (QueryGoodsFirstListing()) FillGoodsList();
  // A lookup that opened no list leaves no level behind: the next call starts afresh.
  if (!PopupList_->Visible()) Level_ = 0;
}

bool TDreamClass::QueryGoodsFirstListing() {
  switch (GoodsKind_) {
    case kGoodsByName: return Query(GoodsByNameSql(Dialect_, SearchText_));
    case kGoodsByNumber:
      if (!Query(GoodsByNumberSql(Dialect_, SearchText_, true))) return false;
      if (ResultData_.RecordCount() == 1) return true;
      return Query(GoodsByNumberSql(Dialect_, SearchText_, false));
    case kGoodsByCode: {
      if (!Query(GoodsMinLevelSql(SearchText_))) return false;
      ResultData_.First();
      const Field& minLevel = ResultData_.FieldByName("m_jb");
      if (minLevel.IsNull()) return false;  // no code begins with the text
      Level_ = static_cast<int>(minLevel.AsInteger());
      if (Level_ < 1) {
        Level_ = 0;
        ShowError("按编码联想时，取最小级别是为0！");
        return false;
      }
      return Query(GoodsLevelSql(Level_, SearchText_));
    }
    default: return false;
  }
}

void TDreamClass::ListGoods() {
  PopupList_->ClearItems();
  if (Query(GoodsLevelSql(Level_, SearchText_))) FillGoodsList();
}

void TDreamClass::FillGoodsList() {
  // Nothing found: a new lookup shows no list; a drill-down leaves the open list empty.
  if (ResultData_.IsEmpty()) return;
  if (ResultData_.RecordCount() == 1) {
    ResultData_.First();
    const std::string code = ResultData_.FieldByName("f_Spbm").AsString();
    if (!Query(GoodsRecordSql(Dialect_, code)) || ResultData_.IsEmpty()) return;
    ResultData_.First();
    if (ResultData_.FieldByName("f_mj").AsInteger() == 1) {
      AcceptAtOnce([this] { FillGoodsResult(true); });
      return;
    }
  }
  for (ResultData_.First(); !ResultData_.Eof(); ResultData_.Next()) AddGoodsRow();
  ShowPopup();
}

void TDreamClass::AddGoodsRow() {
  const auto text = [this](std::string_view name) {
    return ResultData_.FieldByName(name).AsString();
  };
  const bool leaf = ResultData_.FieldByName("f_mj").AsInteger() == 1;
  ListItem item;
  item.caption = text("f_spbm");
  if (GoodsKind_ == kGoodsByNumber) item.subItems.push_back(text("f_sphh"));
  item.subItems.push_back(text("f_spmc"));
  item.subItems.push_back(text("f_ggxh"));
  item.subItems.push_back(leaf ? Format2(ResultData_.FieldByName("f_xsdj").AsFloat()) : "0.00");
  item.subItems.push_back(text("f_csmc"));

  ListView& list = *PopupList_;
  if (StockInLookup_ != "1" || !leaf) {
    if (StockInLookup_ == "1") item.subItems.push_back("0.00");
    list.AddItem(std::move(item));
    return;
  }
  // Leaves go in descending stock; equal stock keeps the result order.
  const double qty = TextToNumber(Format2(GoodsStockQty(CurYearMonth_, item.caption)));
  item.subItems.push_back(Format2(qty));
  int at = 0;
  while (at < list.Count() && TextToNumber(list.Item(at).subItems.back()) >= qty) ++at;
  list.InsertItem(at, std::move(item));
}

double TDreamClass::GoodsStockQty(std::string_view yearMonth, std::string_view goodsCode) {
  try {
    Variant data;
    if (!QueryData(Coor(), GoodsStockSql(yearMonth, goodsCode), data)) return 0;
    ClientDataSet stock;
    stock.SetData(data);
    stock.First();
    return stock.FieldByName("f_sl").AsFloat();
  } catch (...) {
    // No stock table for the month, or anything else: the row shows no stock.
    return 0;
  }
}

void TDreamClass::FillGoodsResult(bool withSubCode) {
  GoodsLookupResult& r = *GoodsResult_;
  const auto field = [this](std::string_view name) -> Field& {
    return ResultData_.FieldByName(name);
  };
  const auto int32 = [&](std::string_view name) {
    return static_cast<std::int32_t>(field(name).AsInteger());
  };
  r.f_spbm = field("f_spbm").AsString();
  r.f_sphh = field("f_sphh").AsString();
  r.f_spmc = field("f_spmc").AsString();
  r.f_phhs = int32("f_phhs");
  r.f_zmqy = int32("f_zmqy");
  r.f_spcd = field("f_spcd").AsString();
  r.f_ggxh = field("f_ggxh").AsString();
  r.f_sl = field("f_sl").AsFloat();
  r.f_xxsl = field("f_xxsl").AsFloat();
  r.f_jldw = field("f_jldw").AsString();
  r.f_sccsbm = field("f_sccsbm").AsString();
  r.f_bzq = int32("f_bzq");
  r.f_xsdj = field("f_xsdj").AsFloat();
  r.f_hyj = field("f_hyj").AsFloat();
  r.f_zhjj = field("f_zhjj").AsFloat();
  r.f_zdsj = field("f_zdsj").AsFloat();
  r.f_zgsj = field("f_zgsj").AsFloat();
  r.f_zgkc = field("f_zgkc").AsFloat();
  r.f_zdkc = field("f_zdkc").AsFloat();
  r.f_jdrq = field("f_jdrq").AsString();
  r.f_xskz = int32("f_xskz");
  r.f_jb = int32("f_jb");
  r.f_sptm = field("f_sptm").AsString();
  r.f_spfl = field("f_spfl").AsString();
  if (withSubCode) {
    r.f_zmbm = field("f_zmbm").AsString();
    r.f_zmmc = field("f_zmmc").AsString();
    r.f_zmgg = field("f_zmgg").AsString();
  }
  // The barcode's own unit and price count only for a unit larger than the base unit.
  r.f_xh = int32("f_xh");
  const double ratio = field("f_dwbl").AsFloat();
  if (ratio > 1) {
    r.f_jldw_ = field("f_jldw_").AsString();
    r.f_dwbl = ratio;
    r.f_xsdj_ = field("f_xsdj_").AsFloat();
  } else {
    r.f_jldw_.clear();
    r.f_dwbl = 1;
    r.f_xsdj_ = 0;
  }
}

void TDreamClass::ChooseGoods(ListView& list, bool drillDown) {
  if (list.ItemIndex() < 0 || !GoodsResult_) return;
  const std::string code = list.Item(list.ItemIndex()).caption;
  if (!Query(GoodsChosenSql(Dialect_, code)) || ResultData_.IsEmpty()) return;
  ResultData_.First();
  if (drillDown && ResultData_.FieldByName("f_mj").AsInteger() == 0) {
    // A node: list the next level under it in the open list, which stays open.
    Level_ = std::max(1, static_cast<int>(ResultData_.FieldByName("f_jb").AsInteger()) + 1);
    Choosing_ = false;
    SearchText_ = code;
    LookupGoods(GoodsKind_, *list.Parent(), 0, 0, clWhite, *GoodsResult_, code, CancelFocus_,
                AcceptFocus_);
    return;
  }
  FillGoodsResult(false);
}

}  // namespace zid
