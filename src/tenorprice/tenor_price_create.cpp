// Creation, showing and closing of the pricing window, and its sizes and column layouts in
// the settings file.

#include "common/coor_error.h"
#include "common/coor_gateway.h"
#include "common/settings.h"
#include "dialogs/query_condition.h"
#include "lookup/dream_class.h"
#include "module/host_context.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/number_text.h"
#include "tenorprice/bill_fields.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/panel_sizes.h"
#include "tenorprice/tenor_price.h"

namespace zid {
namespace {

// The four settings-file sections that hold the column layouts; RestoreLayout and SaveLayout pair
// each grid with the same section, so a saved layout returns to the grid it came from.
constexpr std::string_view kSectionBm = "TenorPriceBill_bm";
constexpr std::string_view kSectionSp = "TenorPriceBill_sp";
constexpr std::string_view kSectionTm = "TenorPriceBill_tm";
constexpr std::string_view kSectionGys = "TenorPriceBill_gys";
// Keys of the sizes kept beside the column layouts: the goods grid's height, the barcode panel's
// height, the barcode tabs' width and the goods tree panel's width.
constexpr std::string_view kKeyGoodsGrid = "TenorPrice_acg_sp";
constexpr std::string_view kKeyPanelTm = "TenorPrice_paneltm";
constexpr std::string_view kKeyFtcTm = "TenorPrice_ftctm";
constexpr std::string_view kKeyPanelRight = "TenorPrice_panelright";
// The least a panel keeps of a stored size: a grid's header rows and a body row or two (more
// than the least the splitters leave), a tab's grid, the bill editor beside the goods tree.
constexpr int kMinPanelHeight = 80;
constexpr int kMinPanelWidth = 100;
constexpr int kMinEditorWidth = 400;

// A stored size; the current one when the stored text is not a decimal integer.
int StoredSize(std::string_view key, int current) {
  // The current size is passed as the default, so a missing key gives back the size the control
  // already has.
  const std::string text = ReadGridSetting(key, std::to_string(current));
  std::int64_t v = 0;
  // A negative text such as "-5", one above 100000, or a non-number keeps the current size; past
  // this check the value always fits an int, so the cast below cannot overflow.
  if (!TryParseInt64(text, v) || v < 0 || v > 100000) return current;
  return static_cast<int>(v);
}

// Turns "yyyymmdd" into "yyyy-mm-dd"; a text shorter than eight characters comes back unchanged,
// and characters after the eighth are dropped.
std::string DashedDate(const std::string& yyyymmdd) {
  if (yyyymmdd.size() < 8) return yyyymmdd;
  return yyyymmdd.substr(0, 4) + "-" + yyyymmdd.substr(4, 2) + "-" + yyyymmdd.substr(6, 2);
}

}  // namespace

void TFrmTenorPrice::RestoreLayout() {
  acg_bm->LoadColumnLayout(kSettingsFileName, kSectionBm);
  acg_sp->LoadColumnLayout(kSettingsFileName, kSectionSp);
  acg_tm->LoadColumnLayout(kSettingsFileName, kSectionTm);
  acg_gys->LoadColumnLayout(kSettingsFileName, kSectionGys);
  // Column 0 of the department grid is set to 30 after its layout loads, so a stored layout never
  // changes it.
  acg_bm->SetColumnWidth(0, 30);
  // The goods grid and the lower panel share their height with the department grid, the
  // barcode tabs their width with the supplier tabs, the goods tree with the bill editor.
  const int heights = acg_sp->Height() + PanelTm->Height() + PanelBm->Height();
  // Each pair is a stored size and its least size; the result comes back in request order, h[0]
  // for the goods grid and h[1] for PanelTm.
  const auto h = FitPanelSizes({{StoredSize(kKeyGoodsGrid, acg_sp->Height()), kMinPanelHeight},
                                {StoredSize(kKeyPanelTm, PanelTm->Height()), kMinPanelHeight}},
                               heights, kMinPanelHeight);
  acg_sp->SetHeight(h[0]);
  PanelTm->SetHeight(h[1]);
  const int tabs = FtcTm->Width() + FtcGys->Width();
  FtcTm->SetWidth(
      FitPanelSizes({{StoredSize(kKeyFtcTm, FtcTm->Width()), kMinPanelWidth}}, tabs, kMinPanelWidth)
          .front());
  // With the tree panel shown, the splitter's width cancels out: a 600 editor, a 200 tree panel
  // and a 3 splitter give 800 to share.
  const int beside = PnlInput->Width() +
                     (PanelRight->Visible() ? PanelRight->Width() + FlatSplitter1->Width() : 0) -
                     FlatSplitter1->Width();
  PanelRight->SetWidth(
      FitPanelSizes({{StoredSize(kKeyPanelRight, PanelRight->Width()), kMinPanelWidth}}, beside,
                    kMinEditorWidth)
          .front());
}

void TFrmTenorPrice::SaveLayout() {
  acg_tm->SaveColumnLayout(kSettingsFileName, kSectionTm);
  acg_bm->SaveColumnLayout(kSettingsFileName, kSectionBm);
  acg_sp->SaveColumnLayout(kSettingsFileName, kSectionSp);
  acg_gys->SaveColumnLayout(kSettingsFileName, kSectionGys);
  WriteGridSetting(kKeyGoodsGrid, std::to_string(acg_sp->Height()));
  WriteGridSetting(kKeyPanelTm, std::to_string(PanelTm->Height()));
  WriteGridSetting(kKeyFtcTm, std::to_string(FtcTm->Width()));
  WriteGridSetting(kKeyPanelRight, std::to_string(PanelRight->Width()));
}

bool TFrmTenorPrice::FormCreate() {
  // Every step asks the server; a host that hands over none gets no window.
  if (!Host().coordinator) throw Error("没有可用的服务器连接，不能打开定价单窗口！");
  // creating_ is true only while the steps run, so other code can tell creation from later use.
  creating_ = true;
  const bool created = CreationSteps();
  creating_ = false;
  return created;
}

// Each "return true" below with closeOnShow set is a creation that stops: the window is
// still shown and then closes itself. "return false" abandons it.
bool TFrmTenorPrice::CreationSteps() {
  HostContext& host = Host();
  closeOnShow = false;
  // These defaults come before any server read: the memo is writable, import goes by goods number
  // (the mode Ctrl+Shift+H selects), and tbnsp's click runs tbnspClick. That puts the tree panel's
  // visibility in place before RestoreLayout measures it.
  memospbz->SetReadOnly(false);
  importByGoodsNumber = true;
  btnDream->SetDown(true);
  tbnsp->Click();

  SetDepartmentHeaders();
  RestoreLayout();
  chosenDepts.clear();
  FtcTm->SetTabIndex(0);
  // The handler is called directly, so the barcode grid is the one in front for tab 0.
  FtcTm->OnChange(*FtcTm);

  // The lookup is made before the parameters are read, because they are read through it.
  dream_ = std::make_unique<TDreamClass>(host.coordinator, Handle());
  dream_->SetSpaceAccepts(true);

  ICoorDisp& coor = *host.coordinator;
  params = {};
  params.employeeCode = host.operatorCode;
  const SysParamOptions options = {kParamStartYm,         kParamAccountingYm, kParamServerDate,
                                   kParamEmployeeName,    kParamOwnDept,      kParamCardLimit,
                                   kParamStorePriceRights};
  if (std::string error; !dream_->LoadSysParams(params, options, error)) {
    Ui().ShowMessage({Handle(), error, "错误", MsgIcon::Error, MsgButtons::Ok});
    closeOnShow = true;
    return true;
  }
  billMakerCode = host.operatorCode;
  memberCardLimit = params.hykxc;
  // Only unit types "02" and "11" price as a store; a store also needs the custom price right, and
  // its navigation is narrowed to bill numbers from 9000000001 up.
  storePricing = params.dwlx == "02" || params.dwlx == "11";
  navCondition = " f_zxbz=0 and f_djlx=3 ";

  if (storePricing) {
    if (!params.mdzdysj) {
      Inform("门店没有自定义价格的权限，不能进入此模块！");
      closeOnShow = true;
      return true;
    }
    navCondition += " and f_djh>=9000000001";
    btnbm->Hide();
    memospbz->SetReadOnly(true);
    Variant data;
    if (!QueryData(coor, "select f_bmmc from tbbmda where f_bmbm=" + SqlQuoted(params.dybm),
                   data)) {
      ShowCoorError(Handle(), data, "");
      closeOnShow = true;
      return true;
    }
    cdspub.SetData(data);
    // An empty reply leaves the store's department name empty.
    storeDeptName = cdspub.IsEmpty() ? std::string() : cdspub.Fields(0).AsString();
  }

  // The server date's first six characters must equal the accounting year and month; otherwise the
  // window shows and then closes.
  if (params.serverDate.substr(0, 6) != params.accountingYm) {
    Inform("系统尚未结转,请进行结转处理");
    closeOnShow = true;
    return true;
  }

  Variant data;
  // Unlike the query failures, these two abandon the window: the caller gets false and no window.
  if (!GetCurYearMonth(coor, data)) {
    Inform("取得当前年月时出错！");
    return false;
  }
  host.currentYm = data.AsText();
  data = Variant();
  if (!GetCurDate(coor, data)) {
    Inform("取得当前日期时出错！");
    return false;
  }
  // Only the first eight characters are kept, the yyyymmdd form that DashedDate and IsDateText
  // take.
  host.currentDate = data.AsText().substr(0, 8);

  data = Variant();
  if (!QueryData(coor, "select count(*)  from tbdjbmflda where f_jb=1", data)) {
    ShowCoorError(Handle(), data, "");
    closeOnShow = true;
    return true;
  }
  cdspub.SetData(data);
  // An empty reply counts as zero level-one categories.
  level1CategoryCount = cdspub.IsEmpty() ? 0 : static_cast<int>(cdspub.Fields(0).AsInteger());

  data = Variant();
  if (!QueryData(coor, "select f_lxbm,f_lxmc,f_xc from tbTjlxda where f_djlx=3 order by f_lxbm",
                 data)) {
    ShowCoorError(Handle(), data, "");
    closeOnShow = true;
    return true;
  }
  cdstjlxda.SetData(data);

  // The request carries the operator code, and the reply must be a packet; anything else abandons
  // the window.
  data = Variant(host.operatorCode);
  if (!GetBaseInfo(coor, 1, data) || !data.IsPacket()) {
    Inform("取制单人时出错！");
    return false;
  }
  cdspub.SetData(data);
  host.operatorName = cdspub.IsEmpty() ? std::string() : cdspub.FieldByName("f_zymc").AsString();
  edtzdr->SetText(host.operatorName);

  BuildDepartmentTree();
  // Building the department tree can stop the creation, so the bill is not prepared after it does.
  if (closeOnShow) return true;

  // Unit type "10" has no department button; a false result means closeOnShow is already set.
  if (params.dwlx == "10") {
    btnbm->Hide();
    if (!FixedDepartmentSelection()) return true;
  }
  edtMonth->SetText(host.currentYm + "-");
  edtzdrq->SetText(DashedDate(host.currentDate));
  // The date pickers are set only from a valid date text; otherwise they keep their own date.
  if (IsDateText(host.currentDate)) {
    dtpqs->SetDate(host.currentDate);
    dtpjs->SetDate(host.currentDate);
  }
  billYm = host.currentYm;
  edtdjh->SetReadOnly(true);
  ShowOriginalPriceRow(dept::kFirstLine, 0);
  EmptyBillDataSets();
  cdsgetbm.EmptyDataSet();
  cdsgetsp.EmptyDataSet();
  acg_sp->SetCurrent(acg_sp->Col(), 1, false);

  // In input mode the adjustment type is chosen before the title is set, because the title carries
  // its caption. In modify mode, procedure 2 returns the bill number to open, or "0" when there is
  // none. In that case executed is set, so neither grid takes edits.
  if (InputMode()) {
    btndqClick();
    SetTitle(ModeTitle());
  } else {
    Variant reply(JoinRequest({billYm, navCondition}));
    if (!CallProc(coor, 2, reply)) {
      closeOnShow = true;
      ShowCoorError(Handle(), reply, "");
      return true;
    }
    if (reply.AsText() == "0") {
      Inform("没有单据可修改！");
      executed = true;
    } else {
      billNo = reply.AsText();
      LoadBill();
    }
    SetTitle(ModeTitle());
  }

  BuildGoodsTree();
  // Each grid's current cell moves to its first working column and keeps its row.
  acg_sp->SetCurrent(sp::kCode, acg_sp->Row(), false);
  acg_bm->SetCurrent(dept::kCostNoTax, acg_bm->Row(), false);
  acg_tm->SetCurrent(tm::kBarcode, acg_tm->Row(), false);
  acg_kb->SetCurrent(kb::kCode, acg_kb->Row(), false);
  acg_gys->SetCurrent(gys::kCode, acg_gys->Row(), false);
  HighlightGoodsRow();
  return true;
}

// Input mode has no bill to move to or delete, so navigation and bill deletion are hidden. A
// stopped creation closes only here, after its message has shown.
void TFrmTenorPrice::FormShow() {
  if (InputMode()) {
    for (ToolButton* b :
         {btnfirst, btnprior, btnnext, btnlast, btnbillno, btndate, btnym, btnDelBill}) {
      b->Hide();
    }
  }
  if (closeOnShow) Close();
}

void TFrmTenorPrice::FormClose(CloseAction& action) {
  // A layout that cannot be written is reported; the window closes all the same.
  try {
    SaveLayout();
  } catch (const std::exception& e) {
    ShowStandardError(e);
  }
  // The base close handling runs even when saving the layout throws.
  TFrmBase::FormClose(action);
}

}  // namespace zid
