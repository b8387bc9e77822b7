#pragma once
// TFrmTjlx: choosing the bill's price-adjustment type and period ("特价类型，档期选择").

#include "platform/basic_controls.h"
#include "platform/buttons.h"
#include "platform/client_data_set.h"
#include "platform/edits.h"
#include "platform/form.h"

namespace zid {

class TFrmTjlx : public Form {
 public:
  explicit TFrmTjlx(Form* owner);

  ComboBox *cbtjlx, *cbtjdq;
  Edit *edttjxc, *edtqsrq, *edtjsrq, *edtxh, *edtdqbm;
  Button *btnOk, *btnNoPeriod, *btnReturn;

  // Types (f_lxbm, f_lxmc, f_xc) and periods (f_dqbm, f_xh, f_qsrq, f_jsrq).
  ClientDataSet cdstjlx{"cdstjlx"}, cdstjdq{"cdstjdq"};

  // Fills the combos from the data sets; a list with records is enabled, its first item
  // chosen.
  void FillLists();
  // The item of a type code / of a period, -1 when not listed.
  int TypeItem(const std::string& code);
  int PeriodItem(const std::string& code, int serial);
  // The period combo's text of a period: the code, "_" and the serial unless it is 0.
  static std::string PeriodText(const std::string& code, const std::string& serial);

  void cbtjlxChange();
  void cbtjdqChange();
};

}  // namespace zid
