#pragma once
// TFrmClHint ("策略提示"): the execution policies that found rows in a bill. The list at the
// top names them; each has a tab with the rows it found, which the user may print, preview
// and choose the columns of. "继  续(&G)" closes with OK, and is enabled only when no
// blocking policy found anything. The dialog lives for one save or execution.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grids/db_grid.h"
#include "platform/basic_controls.h"
#include "platform/buttons.h"
#include "platform/client_data_set.h"
#include "platform/coor_disp.h"
#include "platform/data_set_source.h"
#include "platform/form.h"
#include "platform/tabs.h"

namespace zid {

class TFrmClHint : public Form {
 public:
  TFrmClHint(Form* owner, ICoorDisp& coordinator);
  ~TFrmClHint() override;

  ClientDataSet cdscl{"cdscl"};  // the policies that found rows
  TAdvDBGridEh* dgdView;
  Splitter* Splitter1;
  Label* Label1;
  TabControl* pccl;
  Panel* Panel1;
  Button *btnok, *btncancel, *btnpreview, *btnprint, *btnopt;

  // The title a column of a policy's rows takes for its field (the pricing window's own
  // title for it); an empty answer, or none set, titles it by the field name.
  std::function<std::string(std::string_view field)> FieldTitle;

  // Runs the policies in force on `date` for bills of `billType` against the bill; one tab
  // per policy that found rows. True when none found any (the dialog is not needed).
  bool CheckPolicies(const std::string& date, const std::string& billYm,
                     const std::string& operatorCode, const std::string& billNo,
                     const std::string& billType);
  void PrintPolicyTab(bool print);
  void btnoptClick();

  // The policy list's display texts of f_djlx (bill type names) and f_cllx.
  static std::string cdsclf_djlxGetText(std::string_view value);
  static std::string cdsclf_cllxGetText(std::string_view value);

  // The tab's settings section: its caption without "[" and "]".
  static std::string LayoutSection(std::string_view caption);
  int TabCount() const { return static_cast<int>(tabs_.size()); }
  TAdvDBGridEh* TabGrid(int tab) const;

 private:
  struct PolicyTab;
  void BuildButtons();
  void AddPolicyTab(const std::string& caption, const Variant& rows);
  void ShowActiveTab();
  // The dialog grows from its design size until the widest tab's values fit, as far as the
  // screen allows.
  void FitToTabs();
  PolicyTab* ActiveTab() const;

  ICoorDisp& coordinator_;
  std::unique_ptr<GridDataSource> policySource_;
  std::vector<std::unique_ptr<PolicyTab>> tabs_;
};

}  // namespace zid
