// The window's sizes and column layouts in the settings file: read at creation, written
// when the window closes.

#include "common/settings.h"
#include "platform/number_text.h"
#include "tenorprice/tenor_price.h"

namespace zid {
namespace {

constexpr std::string_view kSectionBm = "TenorPriceBill_bm";
constexpr std::string_view kSectionSp = "TenorPriceBill_sp";
constexpr std::string_view kSectionTm = "TenorPriceBill_tm";
constexpr std::string_view kSectionGys = "TenorPriceBill_gys";
constexpr std::string_view kKeyGoodsGrid = "TenorPrice_acg_sp";
constexpr std::string_view kKeyPanelTm = "TenorPrice_paneltm";
constexpr std::string_view kKeyFtcTm = "TenorPrice_ftctm";
constexpr std::string_view kKeyPanelRight = "TenorPrice_panelright";

// A stored size; the current one when the stored text is not a decimal integer.
int StoredSize(std::string_view key, int current) {
  const std::string text = ReadGridSetting(key, std::to_string(current));
  std::int64_t v = 0;
  if (!TryParseInt64(text, v) || v < 0 || v > 100000) return current;
  return static_cast<int>(v);
}

}  // namespace

void TFrmTenorPrice::RestoreLayout() {
  acg_bm->LoadColumnLayout(kSettingsFileName, kSectionBm);
  acg_sp->LoadColumnLayout(kSettingsFileName, kSectionSp);
  acg_tm->LoadColumnLayout(kSettingsFileName, kSectionTm);
  acg_gys->LoadColumnLayout(kSettingsFileName, kSectionGys);
  acg_bm->SetColumnWidth(0, 30);
  acg_sp->SetHeight(StoredSize(kKeyGoodsGrid, acg_sp->Height()));
  PanelTm->SetHeight(StoredSize(kKeyPanelTm, PanelTm->Height()));
  FtcTm->SetWidth(StoredSize(kKeyFtcTm, FtcTm->Width()));
  PanelRight->SetWidth(StoredSize(kKeyPanelRight, PanelRight->Width()));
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

void TFrmTenorPrice::FormClose(CloseAction& action) {
  // A layout that cannot be written is reported; the window closes all the same.
  try {
    SaveLayout();
  } catch (const std::exception& e) {
    ShowStandardError(e);
  }
  TFrmBase::FormClose(action);
}

}  // namespace zid
