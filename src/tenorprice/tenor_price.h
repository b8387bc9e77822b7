#pragma once
// TFrmTenorPrice: the time-limited, quantity-limited pricing bill window ("限时限量定价单").
// One class, built on the base window. Its handlers and operations keep their design names
// and are defined by concern (docs/tenorprice.md is the map):
//   window/     the controls, grids, data sets, event wiring, creation, settings
//   commands/   one file per command group: loading, navigation, goods detail, price lines,
//               goods lines, departments, department lines, adjustment type, goods tree, keys
//   rows/       which grid column shows which record field, both ways
//   rules/      price-cell arithmetic, line checks, dates: free functions, no window
//   dialogs/    the window's own dialogs
// What the commands share about the bill on screen is BillState (bill_state.h).

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/base_form.h"
#include "grids/column_grid.h"
#include "grids/db_grid.h"
#include "platform/basic_controls.h"
#include "platform/buttons.h"
#include "platform/client_data_set.h"
#include "platform/data_set_source.h"
#include "platform/edits.h"
#include "platform/file_dialogs.h"
#include "platform/menus.h"
#include "platform/tabs.h"
#include "platform/tree_view.h"
#include "protocol/services.h"
#include "tenorprice/bill_state.h"
#include "tenorprice/rules/price_edits.h"

namespace zid {

namespace rows {
struct ColumnField;
}
namespace rules {
struct ImportLine;
}

class BusyWindow;
class TFrmClHint;
class TFrmSelectBM;
class TFrmSelectBill;
class TFrmTjlx;
class TDreamClass;

class TFrmTenorPrice : public TFrmBase {
 public:
  // ---- window/layout.cpp: builds the window's controls for `mode` ("input" or "modi")
  TFrmTenorPrice(HostContext& context, std::string mode);
  ~TFrmTenorPrice() override;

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
  DataGrid* DBGrid1;  // the raw price lines of cdslsdzb, shown by a double click on Label4
  TAdvDBGridEh* adghide;
  zid::ImageList* ImageList;
  zid::ImageList* ImageListgoods;
  PopupMenu *PMnuXx, *pmnusp;
  MenuItem *N1, *N2, *N3, *N4, *N7;
  OpenDialog* OpenDialog1;

  // The dialogs the window keeps.
  TFrmSelectBM* FrmSelectBM() const { return selectBM_.get(); }
  TFrmTjlx* FrmTjlx() const { return tjlx_.get(); }
  // The type-ahead lookup, made at creation (null before).
  TDreamClass* DreamClass() const { return dream_.get(); }

  // The title: lblTitle and the caption; "限时限量定价单" + adjustTypeCaption + "录入" or
  // "修改" by mode.
  std::string Title() const { return lblTitle->Caption(); }
  void SetTitle(const std::string& text);
  std::string ModeTitle() const;
  bool InputMode() const { return state_.mode == kModeInput; }
  void HighlightGoodsRow();

  // ---- window/create.cpp: creation against the server. False when it is abandoned (the
  // caller then has no window); a creation that stops earlier sets closeOnShow.
  bool FormCreate();

  // ---- window/handlers.cpp: message boxes owned by the window
  void Inform(const std::string& text) const;
  void Warn(const std::string& text, const std::string& caption = "警告") const;
  bool Ask(const std::string& text, const std::string& caption = "提示") const;
  // A question whose "是" loses work (leaving, deleting): "否" is the default button.
  bool AskBeforeDiscarding(const std::string& text, const std::string& caption = "提示") const;

  // ---- commands/loading.cpp
  void LoadBill();
  void SetReadOnlyBill(bool on);
  // Clears the six grids and gives each `rows` rows.
  void ResetGrids(int rows);

  // ---- commands/navigation.cpp
  void btnfirstClick();
  void btnpriorClick();
  void btnnextClick();
  void btnlastClick();
  void btnbillnoClick();
  void btndateClick();
  void btnymClick();

  // ---- commands/goods_detail.cpp: the detail grids follow the current goods line
  void ShowGoodsDetail(const std::string& code, int row);
  void StoreDeptLines();
  void StoreBarcodes();
  void StoreBundles();
  void StoreSuppliers();
  // The goods grid's row change: checks the old line, stores its details, shows the new ones.
  void acg_spRowChanging(int oldRow, int newRow, bool& allow);
  // Stores the details and the note shown, and shows those of goods row `newRow`.
  void SwitchDetails(int newRow);
  // The note memo shows the pricing note of a goods row; its text goes back to that row.
  void ShowLineNote(int row);
  void KeepLineNote();

  // ---- commands/price_lines.cpp: the department grid's price cells
  // Input tax rate of a goods row (0: the current one), as a fraction (13% gives 0.13).
  double GoodsTaxRate(int goodsRow) const;
  void ShowOriginalPriceRow(int row, int goodsRow);
  bool CheckGoodsLine(int goodsRow);
  void acg_bmCanEditCell(int row, int col, bool& canEdit) const;
  void acg_bmCellChanging(int oldRow, int oldCol, int newRow, int newCol, bool& allow);
  // The first goods-grid row whose goods code is empty (the entry row).
  int EntryRow() const;

  // ---- commands/price_edits.cpp: a price cell's value, its keys, fill down, the date span
  // Refuses the value with an error (Error) or after an information (Abort).
  void ValidatePriceCell(int row, int col);
  void acg_bmKeyDown(KeyCode& key, ShiftState shift);
  void acg_bmKeyPress(char32_t& key);
  // Drops a key a grid's filter refused; it beeps when the cell would have taken it.
  static void RefuseKey(const StringGrid& grid, char32_t& key);
  void dtpqsExit();
  void dtpjsExit();

  // ---- commands/goods_entry.cpp: a goods enters the bill
  // Refusals end with Abort after their message; see the definitions for the checks. The
  // code is taken by value: a cell's text would not outlive the rows the entry inserts.
  void EnterGoods(int row, std::string code);
  bool IsStoreAdjustable(const std::string& code);
  void FetchGoodsInfo(int row, std::string code);
  // The goods of a goods packet from record `first` to its end as new lines, without their
  // department lines or details (an import's goods).
  void AppendGoodsRows(const DataPacket& goods, size_t first = 0);

  // ---- commands/goods_typing.cpp: keys and cell changes of the goods grid
  void acg_spKeyDown(KeyCode& key, ShiftState shift);
  void acg_spKeyPress(char32_t& key);
  void acg_spCellChanging(int oldRow, int oldCol, int newRow, int newCol, bool& allow);

  // ---- commands/goods_lines.cpp
  void acg_spCanEditCell(int row, int col, bool& canEdit) const;
  void InsertGoodsLine();
  void DeleteGoodsLine();

  // ---- commands/departments.cpp: the department tree and set, the department command
  void btnbmClick();
  void BuildDepartmentTree();
  // The fixed selection of unit type "10"; false (closeOnShow set) when its categories lack.
  bool FixedDepartmentSelection();
  void CollectCheckedDepartments(std::vector<int>& set) const;

  // ---- commands/department_lines.cpp
  // Fills cdsgetbm for one goods code from chosenDepts and returns its packet.
  PacketPtr DepartmentRequest(const std::string& goodsCode);
  // Raises the refusal when the reply's category lines lie outside the chosen category.
  void CheckDepartmentCategory(const Variant& lines) const;
  enum class LineMode { New, Loaded };
  void AppendDepartmentLines(const PacketPtr& lines, LineMode lineMode);
  void DuplicateDepartmentLine();
  void DeleteDepartmentLine();

  // ---- commands/adjust_type.cpp
  void btndqClick();

  // ---- commands/save.cpp: the shared handler of btnSaveBill and btnExeBill, saving
  void btnExeBillClick(Control& sender);
  // Refusals and a failed request end with Abort after their message.
  void SaveBill();
  void AfterSave();

  // ---- commands/execute.cpp: the execution policies, executing
  // The policy check after a save (`savedNow`) or before executing: true when the command
  // goes on. The busy window is hidden when the dialog or a message shows.
  bool PassPolicies(BusyWindow& busy, std::unique_ptr<TFrmClHint>& dialog, bool savedNow);

  // ---- commands/delete_bill.cpp
  void btnDelBillClick();

  // ---- commands/goods_tree.cpp
  void BuildGoodsTree();
  void tv_goodsExpanding(TreeNode& node, bool& allow);
  // Enter (or a double click) on a goods takes it as "编辑当前商品" does; Enter on a
  // category opens it.
  void tv_goodsKeyDown(KeyCode& key, ShiftState shift);
  void tv_goodsDblClick();
  // "编辑当前商品": the selected tree node enters the bill.
  void N7Click();

  // ---- commands/batch.cpp: "批  量", the goods that match query conditions
  void ToolButton2Click();
  // Makes the first goods row without a line number current, through the row change that
  // checks and stores the line left; false when that change is refused.
  bool GoToEntryLine();
  // The query fields of adghide over cdshide (creation).
  void DefineBatchQueryFields();
  // The goods query for the conditions confirmed (store restriction included).
  std::string BatchQuery(std::string_view condition) const;

  // ---- commands/import.cpp: "导 入", goods and price lines from a text file
  void btnimportClick();

  // ---- commands/keys.cpp: the keyboard map and the toolbar's small commands
  void FormKeyDown(KeyCode& key, ShiftState shift);
  void btnInsertClick();
  void btnDeleteClick();
  void btnExitClick();
  void btnhandClick();
  void tbnspClick();
  // The type-ahead list of the goods lookup is showing.
  bool LookupListOpen() const;
  // The shortcut help text, one line per entry.
  static const std::vector<std::string>& HelpLines();

 protected:
  // window/settings.cpp: saves the layout, then the base window's close handling.
  void FormClose(CloseAction& action) override;
  // The host's user leaves: the exit command's question first.
  void ExitCommand() override { btnExitClick(); }

 private:
  // window/layout.cpp, window/grids.cpp, window/data_sets.cpp
  void BuildLayout();
  void BuildToolbar();
  void BuildBillEditor();
  void BuildLowerPanels();
  void BuildNoteEditor();
  void BuildGoodsGrid();
  void BuildDepartmentGrid();
  void BuildDetailGrids();
  void SetDepartmentHeaders();
  void CreateBillDataSets();
  void EmptyBillDataSets();
  // window/handlers.cpp
  void BindHandlers();
  void BindCommands();
  void BindBillCommands();
  void BindGrids();
  void BindPanels();
  // window/create.cpp: creation step by step
  enum class CreationStep { Next, Stop, Abandon };
  bool CreationSteps();
  CreationStep StopCreation();
  void PrepareControls();
  CreationStep ReadSystemParams();
  CreationStep EnterStorePricing();
  CreationStep ReadServerDates();
  CreationStep ReadPricingLists();
  CreationStep ReadOperator();
  CreationStep ChooseDefaultDepartments();
  CreationStep OpenFirstBill();
  void FormShow();
  // window/settings.cpp
  void RestoreLayout();
  void SaveLayout();
  // commands/
  void LoadBillData(const Variant& bill);
  void FillGoodsRows(const PacketPtr& goods);
  void AppendDetailRecords(const Variant& bill);
  void MoveToBill(CallProcCode code, const char* edgeMessage);
  void StoreDetail(const StringGrid& grid, int goodsCol, ClientDataSet& records,
                   std::span<const rows::ColumnField> columns);
  // commands/goods_entry.cpp, commands/goods_typing.cpp, commands/price_edits.cpp
  [[noreturn]] void RefuseGoods(int row);
  void FillGoodsLine(int row, const DataPacket& goods, size_t record);
  bool GoodsOnOtherLine(int row, const std::string& code) const;
  void LookupGoodsAt(int row, int col);
  void FillPriceDown();
  // What leaving cell (row, col) decides, its message included; the line changes only when
  // the value stands.
  rules::CellVerdict TakePriceCell(int row, int col);
  // commands/price_undo.cpp: Ctrl+Z and Ctrl+V in the department grid
  rules::Lines DeptLines() const;
  void ResetPriceHistory();
  void RecordPriceEdit();
  void UndoPriceEdit();
  void PastePriceBlock();
  // Pastes one cell as if typed and left; the refusal, or empty when the value stands.
  std::string PastePriceCell(int row, int col, const std::string& text);
  // The trimmed text of the bill number edit, which stored records carry.
  std::string BillNoText() const;
  void FormatGoodsTaxRates();
  void FormatGoodsTaxRates(int row);
  void GoodsRowsMoved();
  void BuildStoreDepartmentTree(TreeView& tree);
  bool LoadAdjustLists();
  void ShowTab(const std::string& tab);
  void FocusKey(int digit);
  // commands/save.cpp, commands/execute.cpp
  void SavePath();
  void ExecutePath();
  // The title the pricing window gives a field (the policy dialog's column titles).
  std::string GridTitleOf(std::string_view field) const;
  void StoreBillHeader(const std::string& billNo);
  void StoreGoodsLines(const std::string& billNo);
  bool SendBill(Variant& reply);

  // commands/batch.cpp, commands/import.cpp
  void AddBatchGoods(const DataPacket& codes, BusyWindow& busy);
  PacketPtr ImportDepartments();
  std::unordered_set<std::string> GoodsKeysInBill(int col) const;
  void ApplyImportPrices(const std::vector<rules::ImportLine>& lines, const PacketPtr& goods,
                         BusyWindow& busy);

  // The bill's data sets and the window's auxiliary ones (window/data_sets.cpp).
  ClientDataSet cdszb{"cdszb"}, cdssp{"cdssp"}, cdslsdzb{"cdslsdzb"}, cdstm{"cdstm"},
      cdsgys{"cdsgys"}, cdskb{"cdskb"}, cdssx{"cdssx"};
  ClientDataSet cdsgetbm{"cdsgetbm"}, cdsgetsp{"cdsgetsp"}, cdshide{"cdshide"};
  ClientDataSet cdstjlxda{"cdstjlxda"}, cdspub{"cdspub"};
  BillState state_;

  std::unique_ptr<TFrmSelectBM> selectBM_;
  std::unique_ptr<TFrmSelectBill> selectBill_;
  std::unique_ptr<TFrmTjlx> tjlx_;
  std::unique_ptr<TDreamClass> dream_;
  std::unique_ptr<DataSetSource> DataSource1_;
  std::unique_ptr<DataSetSource> hideSource_;  // the query fields of adghide
  bool creating_ = false;
};

}  // namespace zid
