#pragma once
// TFrmTenorPrice: the time-limited, quantity-limited pricing bill window ("限时限量定价单").
// One class, built on the base window, split over several source files by concern:
//   tenor_price_layout.cpp    controls, toolbar, menus, panels
//   tenor_price_grids.cpp     the six string grids and their columns
//   tenor_price_keys.cpp      keyboard map, shortcut help, small command handlers
//   tenor_price_create.cpp    creation, show and close handling, settings
//   bill_data_sets.cpp        the bill's client data sets
//   goods_detail.cpp          master-detail: showing and storing a goods' details
//   price_cells.cpp           derived price cells, footer row, line check
//   bill_loading.cpp          LoadBill, SetReadOnlyBill
//   bill_navigation.cpp       first / previous / next / last / number / date / year-month
//   department_tree.cpp       department tree, department set, request packet, lines
//   department_commands.cpp   department dialog command, department grid lines
//   adjust_type.cpp           the adjustment type and period command
//   goods_tree.cpp            the goods tree panel

#include <memory>
#include <string>
#include <vector>

#include "grids/column_grid.h"
#include "grids/db_grid.h"
#include "lookup/sys_params.h"
#include "module/base_form.h"
#include "platform/basic_controls.h"
#include "platform/buttons.h"
#include "platform/client_data_set.h"
#include "platform/data_set_source.h"
#include "platform/edits.h"
#include "platform/file_dialogs.h"
#include "platform/menus.h"
#include "platform/tabs.h"
#include "platform/tree_view.h"
#include "tenorprice/line_notes.h"

namespace zid {

class TFrmSelectBM;
class TFrmSelectBill;
class TFrmTjlx;
class TDreamClass;

inline constexpr const char* kModeInput = "input";
inline constexpr const char* kModeModi = "modi";

class TFrmTenorPrice : public TFrmBase {
 public:
  // Builds the window's controls for `mode` ("input" or "modi"); FormCreate reads the server.
  explicit TFrmTenorPrice(std::string mode);
  ~TFrmTenorPrice() override;

  // Creation against the server. False when it is abandoned: the caller then has no window.
  // A creation that stops earlier sets closeOnShow and returns true.
  bool FormCreate();

  // ---- controls (design names)
  ToolBar* Toolbar;
  ToolButton *btndq, *btnbm, *ToolButton2, *btnimport, *btnym, *btnfirst, *btnprior, *btnnext,
      *btnlast, *btnbillno, *btndate, *btnInsert, *btnDelete, *btnDelBill, *btnSaveBill,
      *btnExeBill, *btnYy, *btnDream, *ToolButton5, *tbnsp, *btnhand, *btnExit;
  Panel* PanelRight;
  Panel* PanelHead;
  TreeView* tv_goods;
  Splitter* FlatSplitter1;
  Panel* PnlInput;
  Label* lblTitle;
  Panel *pnlTop, *pnlLeft, *pnlRight;
  Edit *edtzdrq, *edtMonth, *edtdjh, *edtzdr;
  DatePicker *dtpqs, *dtpjs;
  TAdvColumnGrid* acg_sp;
  Splitter* Splitter1;
  Panel *PanelB, *Panel3;
  Panel* PanelTm;
  TabControl* FtcTm;
  TAdvColumnGrid *acg_tm, *acg_kb, *acg_sx;
  Splitter* Splitter4;
  TabControl* FtcGys;
  Notebook* NotebookGys;
  TAdvColumnGrid* acg_gys;
  Memo* memospbz;
  Splitter* Splitter2;
  Panel* PanelBm;
  TAdvColumnGrid* acg_bm;
  Panel* PanlDjbz;
  Panel* FlatPanel2;
  Label* Label4;
  Button* FlatSpeedButton2;
  Memo* MemoDjbz;
  DataGrid* DBGrid1;
  TAdvDBGridEh* adghide;
  zid::ImageList* ImageList;
  zid::ImageList* ImageListgoods;
  PopupMenu *PMnuXx, *pmnusp;
  MenuItem *N1, *N2, *N3, *N4, *N7;
  OpenDialog* OpenDialog1;

  // ---- the bill's data sets
  ClientDataSet cdszb{"cdszb"}, cdssp{"cdssp"}, cdslsdzb{"cdslsdzb"}, cdstm{"cdstm"},
      cdsgys{"cdsgys"}, cdskb{"cdskb"}, cdssx{"cdssx"};
  ClientDataSet cdsgetbm{"cdsgetbm"}, cdsgetsp{"cdsgetsp"}, cdshide{"cdshide"};
  ClientDataSet cdstjlxda{"cdstjlxda"}, cdspub{"cdspub"};

  // ---- window state
  std::string mode;
  std::string billYm;
  std::string billNo;
  bool executed = false;
  bool modified = false;
  bool closeOnShow = false;
  LineNotes lineNotes;
  std::string navCondition;
  bool storePricing = false;
  std::string storeDeptName;
  int level1CategoryCount = 0;
  int memberCardLimit = 0;
  std::string adjustTypeCode, periodCode, adjustTypeCaption;
  int billSerial = 0;
  std::string billMakerCode;
  bool importByGoodsNumber = true;
  std::vector<int> chosenDepts;  // department tree positions; entry 0 the top-level category
  bool batchFilling = false;
  SysParamRecord params;

  // The dialogs the window keeps.
  TFrmSelectBM* FrmSelectBM() const { return selectBM_.get(); }
  TFrmTjlx* FrmTjlx() const { return tjlx_.get(); }
  // The type-ahead lookup, made at creation (null before).
  TDreamClass* DreamClass() const { return dream_.get(); }

  // ---- the title: lblTitle and the caption
  std::string Title() const { return lblTitle->Caption(); }
  void SetTitle(const std::string& text);
  // "限时限量定价单" + adjustTypeCaption + "录入" / "修改" by mode.
  std::string ModeTitle() const;
  bool InputMode() const { return mode == kModeInput; }

  // ---- master-detail
  void ShowGoodsDetail(const std::string& code, int row);
  void StoreDeptLines();
  void StoreBarcodes();
  void StoreBundles();
  void StoreSuppliers();
  static void DropGoodsRows(const std::string& code, ClientDataSet& dataSet);
  // The goods grid's row change: checks the old line, stores its details, shows the new ones.
  void acg_spRowChanging(int oldRow, int newRow, bool& allow);

  // ---- price cells of the department grid
  // Input tax rate of a goods row (0: the current one), as a fraction (13% gives 0.13).
  double GoodsTaxRate(int goodsRow) const;
  void DeriveLineCells(int row, double t);
  void ShowOriginalPriceRow(int row, int goodsRow);
  bool CheckGoodsLine(int goodsRow);
  void ValidatePriceCell(int row, int col);
  void acg_bmCellChanging(int oldRow, int oldCol, int newRow, int newCol, bool& allow);
  void HighlightGoodsRow();
  // The first goods-grid row whose goods code is empty (the entry row).
  int EntryRow() const;

  // ---- loading and navigation
  void LoadBill();
  void SetReadOnlyBill(bool on);
  void btnfirstClick();
  void btnpriorClick();
  void btnnextClick();
  void btnlastClick();
  void btnbillnoClick();
  void btndateClick();
  void btnymClick();

  // ---- departments
  void BuildDepartmentTree();
  // The fixed selection of unit type "10"; false (closeOnShow set) when its categories lack.
  bool FixedDepartmentSelection();
  void CollectCheckedDepartments(std::vector<int>& set) const;
  // Fills cdsgetbm for one goods code from chosenDepts and returns its packet.
  PacketPtr DepartmentRequest(const std::string& goodsCode);
  // Raises the refusal when the reply's category lines lie outside the chosen category.
  void CheckDepartmentCategory(const Variant& lines) const;
  enum class LineMode { New, Loaded };
  void AppendDepartmentLines(const PacketPtr& lines, LineMode lineMode);
  void btnbmClick();
  void DuplicateDepartmentLine();
  void DeleteDepartmentLine();

  // ---- adjustment type and period
  void btndqClick();

  // ---- commands and keys
  void btnInsertClick();
  void InsertGoodsLine();
  void DeleteGoodsLine();
  void btnDeleteClick();
  void btnExitClick();
  void btnhandClick();
  void tbnspClick();
  void FormKeyDown(KeyCode& key, ShiftState shift);
  // The type-ahead list of the goods lookup is showing.
  bool LookupListOpen() const;
  // The shortcut help text, one line per entry.
  static const std::vector<std::string>& HelpLines();

  // ---- goods tree
  void BuildGoodsTree();
  void tv_goodsExpanding(TreeNode& node, bool& allow);

  // ---- grid helpers
  // Empties a detail grid's body (rows from `firstRow` up to the first row whose `keyCol` is
  // empty) by removing those rows; returns the row where new rows go.
  static int EmptyDetailBody(StringGrid& grid, int firstRow, int keyCol);
  // Clears the six grids and gives each `rows` rows.
  void ResetGrids(int rows);

  // ---- messages: owned by the window
  void Inform(const std::string& text) const;
  void Warn(const std::string& text, const std::string& caption = "警告") const;
  bool Ask(const std::string& text, const std::string& caption = "提示") const;

 protected:
  void FormClose(CloseAction& action) override;
  // The host's user leaves: the exit command's question first.
  void ExitCommand() override { btnExitClick(); }

 private:
  void BuildLayout();
  void BuildToolbar();
  void BuildBillEditor();
  void BuildLowerPanels();
  void BuildNoteEditor();
  void BindHandlers();
  void BuildGoodsGrid();
  void BuildDepartmentGrid();
  void BuildDetailGrids();
  void SetDepartmentHeaders();
  void CreateBillDataSets();
  void EmptyBillDataSets();
  void FormShow();
  void RestoreLayout();
  void SaveLayout();
  bool CreationSteps();
  void ShowTab(const std::string& tab);
  void FocusKey(int digit);
  void MoveToBill(int code, const std::string& request, const char* edgeMessage);
  void LoadBillData(const Variant& bill);
  void FillGoodsRows(const PacketPtr& goods);
  void FormatGoodsTaxRates();
  void AppendDetailRecords(const Variant& bill);
  bool LoadAdjustLists();

  std::unique_ptr<TFrmSelectBM> selectBM_;
  std::unique_ptr<TFrmSelectBill> selectBill_;
  std::unique_ptr<TFrmTjlx> tjlx_;
  std::unique_ptr<TDreamClass> dream_;
  std::unique_ptr<DataSetSource> DataSource1_;
  bool creating_ = false;
  bool removingLine_ = false;
};

}  // namespace zid
