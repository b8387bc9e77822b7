#pragma once
// TFrmSelectBill: picks a bill from a list (bill number, making date, maker, note).

#include "grids/db_grid.h"
#include "platform/basic_controls.h"
#include "platform/buttons.h"
#include "platform/client_data_set.h"
#include "platform/data_set_source.h"
#include "platform/form.h"

namespace zid {

class TFrmSelectBill : public Form {
 public:
  explicit TFrmSelectBill(Form* owner);
  ~TFrmSelectBill() override;

  // The bill list. The caller loads it (SetData) and shows the dialog; OK means its
  // current record is the chosen bill.
  ClientDataSet cdsbills{"cdsbills"};
  TAdvDBGridEh* dgdView;
  Panel* Panel1;
  Button* btnOk;
  Button* btnCancel;

  // The fields of cdsbills, in the order shown.
  static std::vector<FieldDef> BillFields();

 private:
  void dgdViewDblClick();
  DataSetSource billsSource_{cdsbills};
};

}  // namespace zid
