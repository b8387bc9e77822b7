// The adjustment type and period command ("档　期").

#include "common/coor_error.h"
#include "common/coor_gateway.h"
#include "common/number_helpers.h"
#include "common/text_helpers.h"
#include "platform/dates.h"
#include "protocol/sql_text.h"
#include "tenorprice/dialogs/adjust_type_dialog.h"
#include "tenorprice/tenor_price.h"

namespace zid {

// Reads the two lists once per window. False (state_.closeOnShow set) when a query fails; the
// lists then stay empty for the window's life.
bool TFrmTenorPrice::LoadAdjustLists() {
  // The dialog exists before the queries run, so tjlx_ is set even after a failure and btndqClick
  // never calls this again.
  tjlx_ = std::make_unique<TFrmTjlx>(this);
  ICoorDisp& coor = *Context().coordinator;
  Variant types, periods;
  if (!QueryData(coor, "select f_lxbm,f_lxmc,f_xc from tbTjlxda where f_djlx=3 order by f_lxbm",
                 types)) {
    ShowCoorError(Handle(), types, "");
    state_.closeOnShow = true;
    return false;
  }
  // Only periods starting on or after the context's current date, quoted as an SQL literal.
  if (!QueryData(coor,
                 "select f_dqbm,f_xh,f_qsrq,f_jsrq from tbTjdq where f_qsrq>=" +
                     SqlQuoted(Context().currentDate) + " order by f_dqbm,f_xh",
                 periods)) {
    ShowCoorError(Handle(), periods, "");
    state_.closeOnShow = true;
    return false;
  }
  tjlx_->cdstjlx.SetData(types);
  tjlx_->cdstjdq.SetData(periods);
  tjlx_->FillLists();
  return true;
}

void TFrmTenorPrice::btndqClick() {
  if (!tjlx_ && !LoadAdjustLists()) return;
  TFrmTjlx& d = *tjlx_;
  const bool hasTypes = !d.cbtjlx->Items().empty(), hasPeriods = !d.cbtjdq->Items().empty();
  // With neither list filled there is nothing to choose, so no dialog.
  if (!hasTypes && !hasPeriods) return;

  // Preselects the bill's current type and period, then runs the change handlers as a user's pick
  // would.
  if (const int item = d.TypeItem(state_.adjustTypeCode); item >= 0) {
    d.cbtjlx->SetItemIndex(item);
    d.cbtjlxChange();
  }
  if (const int item = d.PeriodItem(state_.periodCode, state_.billSerial); item >= 0) {
    d.cbtjdq->SetItemIndex(item);
    d.cbtjdqChange();
  }
  const int result = d.ShowModal();
  // Any other result leaves the bill untouched; while the window is still being created it also
  // closes the window when shown.
  if (result != mrYes && result != mrNo) {
    if (creating_) state_.closeOnShow = true;
    return;
  }
  state_.modified = true;
  // mrNo still applies the chosen type but clears the period below.
  if (!hasTypes) {
    state_.adjustTypeCaption.clear();
    state_.adjustTypeCode.clear();
    state_.memberCardLimit = 0;
  } else {
    const std::string& item = d.cbtjlx->Text();
    state_.adjustTypeCaption = "(" + std::string(TrimText(NameAfterSpace(item))) + ")";
    state_.adjustTypeCode = std::string(TrimText(CodeBeforeSpace(item)));
    state_.memberCardLimit = TextToInt(TrimText(d.edttjxc->Text()));
  }
  if (result == mrYes) {
    state_.periodCode = std::string(TrimText(d.edtdqbm->Text()));
    state_.billSerial = TextToInt(TrimText(d.edtxh->Text()));
    const std::string& from = d.edtqsrq->Text();
    const std::string& to = d.edtjsrq->Text();
    // The period fixes the dates only when both ends are given; the pickers are then locked to
    // them.
    const bool fixed = !from.empty() && !to.empty();
    if (fixed) {
      dtpqs->SetDate(from);
      dtpjs->SetDate(to);
    }
    dtpqs->SetEnabled(!fixed);
    dtpjs->SetEnabled(!fixed);
  } else {
    state_.periodCode.clear();
    state_.billSerial = 0;
    dtpqs->SetEnabled(true);
    dtpjs->SetEnabled(true);
  }
  // Refreshes the title so it shows the new type caption.
  SetTitle(ModeTitle());
}

}  // namespace zid
