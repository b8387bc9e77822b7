// The pricing window's controls, built as its form file describes them.

#include "dialogs/select_bill.h"
#include "lookup/dream_class.h"
#include "tenorprice/dialogs/adjust_type_dialog.h"
#include "tenorprice/dialogs/select_bm.h"
#include "tenorprice/tenor_price.h"

namespace zid {
namespace {

// This is the row colour HighlightGoodsRow gives the current goods row.
constexpr Color kCurrentRowColor = 6218209;

// Each helper adds a named child to parent, sets it up and returns a reference, so callers can
// keep a pointer to it.
Label& AddLabel(Control& parent, std::string name, std::string caption, Rect r) {
  Label& l = parent.Add<Label>(std::move(name));
  l.SetCaption(std::move(caption));
  l.SetBounds(r);
  return l;
}

// These are edits that only code fills: edtzdrq, edtMonth, edtdjh and edtzdr.
Edit& AddReadOnlyEdit(Control& parent, std::string name, Rect r) {
  Edit& e = parent.Add<Edit>(std::move(name));
  e.SetBounds(r);
  e.SetReadOnly(true);
  e.SetColor(kWindowColor);
  return e;
}

// size becomes the width for left or right alignment and the height otherwise. For example,
// PanelRight gets Align::Right, 210 and is 210 wide. Client-aligned panels pass 0, because
// alignment sizes them.
Panel& AddPanel(Control& parent, std::string name, Align align, int size) {
  Panel& p = parent.Add<Panel>(std::move(name));
  p.SetBevelOuter(Bevel::None);
  p.SetColor(kWindowColor);
  if (align == Align::Left || align == Align::Right) {
    p.SetWidth(size);
  } else {
    p.SetHeight(size);
  }
  p.SetAlign(align);
  return p;
}

}  // namespace

// Order matters here. BindHandlers dereferences controls that BuildLayout creates, and
// CreateBillDataSets attaches DBGrid1, which BuildNoteEditor creates.
TFrmTenorPrice::TFrmTenorPrice(HostContext& context, std::string mode)
    : TFrmBase(context, "FrmTenorPrice") {
  state_.mode = std::move(mode);
  SetCaption("限时限量定价单修改");
  SetColor(kWindowColor);
  SetKeyPreview(true);
  SetClientSize(1000, 700);
  BuildLayout();
  BindHandlers();
  CreateBillDataSets();
  selectBM_ = std::make_unique<TFrmSelectBM>(this);
}

// The lookup goes first: its list may still sit in one of the window's panels.
TFrmTenorPrice::~TFrmTenorPrice() {
  dream_.reset();
  // Both data grids are detached from their sources before the window's own members go away.
  DBGrid1->SetDataSource(nullptr);
  adghide->SetDataSource(nullptr);
}

void TFrmTenorPrice::BuildLayout() {
  PanelMain->SetBorderWidth(1);
  PanelMain->SetColor(kWindowColor);
  PanelMain->SetBounds({0, 0, 1000, 700});
  // The toolbar's image indexes must stay below 37. The highest one used is 35.
  ImageList = &AddComponent<zid::ImageList>("ImageList", 37);
  ImageListgoods = &AddComponent<zid::ImageList>("ImageListgoods", 3);
  BuildToolbar();

  // The goods tree panel and its splitter start hidden. The remaining space goes to PnlInput,
  // which is added later with client alignment.
  PanelRight = &AddPanel(*PanelMain, "PanelRight", Align::Right, 210);
  PanelRight->Hide();
  PanelHead = &AddPanel(*PanelRight, "PanelHead", Align::Top, 19);
  PanelHead->SetCaption("商品栏");
  PanelHead->SetColor(clSilver);
  tv_goods = &PanelRight->Add<TreeView>("tv_goods");
  tv_goods->SetAlign(Align::Client);
  tv_goods->SetColor(kWindowColor);
  tv_goods->SetReadOnly(true);
  tv_goods->SetRightClickSelect(true);
  tv_goods->SetItemHeight(14);
  tv_goods->SetImages(ImageListgoods);
  pmnusp = &AddComponent<PopupMenu>("pmnusp");
  N7 = &pmnusp->AddItem("N7", "编辑当前商品");
  tv_goods->SetPopupMenu(pmnusp);
  FlatSplitter1 = &PanelMain->Add<Splitter>("FlatSplitter1", true);
  FlatSplitter1->SetWidth(2);
  FlatSplitter1->SetColor(clOlive);
  FlatSplitter1->SetAlign(Align::Right);
  FlatSplitter1->Hide();

  PnlInput = &AddPanel(*PanelMain, "PnlInput", Align::Client, 0);
  BuildBillEditor();
  BuildLowerPanels();
  BuildNoteEditor();
  OpenDialog1 = &AddComponent<OpenDialog>("OpenDialog1");
  OpenDialog1->filter = "文本文档 [*.txt]|*.txt";  // what the import reads
}

void TFrmTenorPrice::BuildToolbar() {
  Toolbar = &PanelMain->Add<ToolBar>("Toolbar");
  Toolbar->SetFlat(true);
  Toolbar->SetShowCaptions(true);
  Toolbar->SetButtonSize(49, 35);
  Toolbar->SetAutoSize(true);
  Toolbar->SetImages(ImageList);
  Toolbar->SetHeight(74);
  Toolbar->SetAlign(Align::Top);
  ToolBar& t = *Toolbar;
  btndq = &t.AddButton("btndq", "档　期", 9);
  btnbm = &t.AddButton("btnbm", "部　门", 21);
  ToolButton2 = &t.AddButton("ToolButton2", "批  量", 34);
  btnimport = &t.AddButton("btnimport", "导 入", 35);
  btnym = &t.AddButton("btnym", "年 月", 32);
  btnfirst = &t.AddButton("btnfirst", "首 页", 22);
  btnprior = &t.AddButton("btnprior", "上一页", 23);
  btnnext = &t.AddButton("btnnext", "下一页", 24);
  btnlast = &t.AddButton("btnlast", "末 页", 25);
  btnbillno = &t.AddButton("btnbillno", "单 号", 27);
  // Buttons after btnbillno start a second row. Two rows of 35 px buttons (70 px) fit in the
  // toolbar's 74 px.
  btnbillno->SetWrap(true);
  btndate = &t.AddButton("btndate", "入帐日", 33);
  btnInsert = &t.AddButton("btnInsert", "插  行", 0);
  btnInsert->SetHint("插入一行 Ctrl+I");
  btnDelete = &t.AddButton("btnDelete", "删  行", 1);
  btnDelete->SetHint("删除一行 Ctrl+D");
  btnDelBill = &t.AddButton("btnDelBill", "删  除", 29);
  btnSaveBill = &t.AddButton("btnSaveBill", "保  存", 2);
  btnSaveBill->SetHint("保存单 Ctrl+S");
  btnExeBill = &t.AddButton("btnExeBill", "执  行", 20);
  btnYy = &t.AddButton("btnYy", " 选  项", 19, ToolButtonStyle::DropDown);
  btnDream = &t.AddButton("btnDream", "联  想", 12, ToolButtonStyle::Check);
  // PrepareControls sets btnDream down again on every creation.
  btnDream->SetDown(true);
  t.AddSeparator("ToolSep1");
  ToolButton5 = &t.AddButton("ToolButton5", "备　注", 16);
  t.AddSeparator("ToolSep2");
  tbnsp = &t.AddButton("tbnsp", "商品栏", 31, ToolButtonStyle::Check);
  tbnsp->SetDown(true);
  t.AddSeparator("ToolSep3");
  btnhand = &t.AddButton("btnhand", "助  手", 13);
  btnExit = &t.AddButton("btnExit", "退  出", 8);

  PMnuXx = &AddComponent<PopupMenu>("PMnuXx");
  N1 = &PMnuXx->AddItem("N1", "商品信息");
  N2 = &PMnuXx->AddItem("N2", "部门价格");
  N3 = &PMnuXx->AddItem("N3", "商品条码");
  N4 = &PMnuXx->AddItem("N4", "供应商对照");
  btnYy->SetDropdownMenu(PMnuXx);
}

void TFrmTenorPrice::BuildBillEditor() {
  lblTitle = &PnlInput->Add<Label>("lblTitle");
  lblTitle->SetAutoSize(false);
  lblTitle->SetAlignment(TextAlign::Center);
  lblTitle->SetHeight(35);
  lblTitle->SetAlign(Align::Top);
  Font title;
  title.name = "华文细黑";
  title.height = -32;
  title.style = fsBold;
  title.color = clGreen;
  lblTitle->SetFont(title);
  // The title starts as the window caption, and SetTitle later changes both together.
  lblTitle->SetCaption(Caption());

  pnlTop = &AddPanel(*PnlInput, "pnlTop", Align::Top, 20);
  pnlLeft = &AddPanel(*pnlTop, "pnlLeft", Align::Left, 168);
  AddLabel(*pnlLeft, "lblzdrq", "制单日期:", {4, 4, 54, 12});
  edtzdrq = &AddReadOnlyEdit(*pnlLeft, "edtzdrq", {60, 0, 100, 20});
  pnlRight = &AddPanel(*pnlTop, "pnlRight", Align::Right, 242);
  AddLabel(*pnlRight, "lbldjh", "单据号:", {4, 4, 42, 12});
  edtMonth = &AddReadOnlyEdit(*pnlRight, "edtMonth", {48, 0, 60, 20});
  edtdjh = &AddReadOnlyEdit(*pnlRight, "edtdjh", {110, 0, 120, 20});
  // The limit fits ten-digit bill numbers such as the store range starting at 9000000001.
  edtdjh->SetMaxLength(10);
  AddLabel(*pnlTop, "lblqsrq", "起始日期:", {176, 4, 54, 12});
  dtpqs = &pnlTop->Add<DatePicker>("dtpqs", true);
  dtpqs->SetBounds({232, 0, 100, 20});
  dtpqs->SetBorderColor(clGreen);
  AddLabel(*pnlTop, "lbljsrq", "结束日期:", {344, 4, 54, 12});
  dtpjs = &pnlTop->Add<DatePicker>("dtpjs", true);
  dtpjs->SetBounds({400, 0, 100, 20});
  dtpjs->SetBorderColor(clGreen);

  BuildGoodsGrid();
  Splitter1 = &PnlInput->Add<Splitter>("Splitter1");
  Splitter1->SetHeight(3);
  Splitter1->SetAlign(Align::Top);
}

void TFrmTenorPrice::BuildLowerPanels() {
  PanelB = &AddPanel(*PnlInput, "PanelB", Align::Bottom, 25);
  Panel3 = &PanelB->Add<Panel>("Panel3");
  Panel3->SetBevelOuter(Bevel::None);
  Panel3->SetColor(kWindowColor);
  // The panel is placed at PanelB's right edge, left = width − 150. BindPanels' resize handler
  // keeps it there.
  Panel3->SetBounds({PanelB->Width() - 150, 0, 150, 25});
  AddLabel(*Panel3, "lblzdr", "制单人:", {4, 6, 42, 12});
  edtzdr = &AddReadOnlyEdit(*Panel3, "edtzdr", {48, 2, 98, 20});
  edtzdr->SetFontColor(clRed);

  PanelTm = &AddPanel(*PnlInput, "PanelTm", Align::Bottom, 160);
  FtcTm = &PanelTm->Add<TabControl>("FtcTm", true);
  FtcTm->SetWidth(337);
  FtcTm->SetAlign(Align::Left);
  FtcTm->SetTabPosition(TabPosition::Bottom);
  // The OnChange handler in BindPanels compares against these exact captions. A renamed tab would
  // leave its grid hidden.
  FtcTm->SetTabs({"条码信息", "商品捆绑", "属性信息"});
  Splitter4 = &PanelTm->Add<Splitter>("Splitter4");
  Splitter4->SetWidth(3);
  Splitter4->SetAlign(Align::Left);
  FtcGys = &PanelTm->Add<TabControl>("FtcGys", true);
  FtcGys->SetAlign(Align::Client);
  FtcGys->SetTabPosition(TabPosition::Bottom);
  // Tab index maps to notebook page index: tab 0 shows PageGys with the supplier grid, and tab 1
  // shows PageNote with memospbz.
  FtcGys->SetTabs({"供应商信息", "定价备注"});
  NotebookGys = &FtcGys->Add<Notebook>("NotebookGys");
  NotebookGys->SetAlign(Align::Client);
  NotebookGys->AddPage("PageGys");
  Panel& notePage = NotebookGys->AddPage("PageNote");
  memospbz = &notePage.Add<Memo>("memospbz", true);
  memospbz->SetAlign(Align::Client);
  // A store is given read-only access to this memo in EnterStorePricing.
  memospbz->SetMaxLength(100);
  memospbz->SetBorderColor(clGreen);
  memospbz->SetColor(clWhite);
  BuildDetailGrids();

  Splitter2 = &PnlInput->Add<Splitter>("Splitter2");
  Splitter2->SetHeight(3);
  Splitter2->SetAlign(Align::Bottom);
  // Added after the top and bottom pieces with client alignment, PanelBm takes the middle space
  // for the department grid.
  PanelBm = &AddPanel(*PnlInput, "PanelBm", Align::Client, 0);
  BuildDepartmentGrid();

  // The query fields of batch entry: a hidden data grid over a data set that stays empty.
  adghide = &PnlInput->Add<TAdvDBGridEh>("adghide");
  adghide->Hide();
}

void TFrmTenorPrice::BuildNoteEditor() {
  // This floating panel is opened by ToolButton5 and closed by the √ button. DBGrid1 shares its
  // client area with MemoDjbz and stays hidden until a double-click on Label4 toggles it.
  PanlDjbz = &PnlInput->Add<Panel>("PanlDjbz", true);
  PanlDjbz->SetBounds({338, 156, 402, 257});
  PanlDjbz->SetColor(kWindowColor);
  PanlDjbz->Hide();
  FlatPanel2 = &AddPanel(*PanlDjbz, "FlatPanel2", Align::Top, 19);
  FlatPanel2->SetColor(clGreen);
  Label4 = &AddLabel(*FlatPanel2, "Label4", " 单据备注", {2, 4, 60, 12});
  Label4->SetFontColor(clWhite);
  FlatSpeedButton2 = &FlatPanel2->Add<Button>("FlatSpeedButton2", true);
  FlatSpeedButton2->SetCaption("√");
  FlatSpeedButton2->SetBounds({374, 1, 25, 16});
  MemoDjbz = &PanlDjbz->Add<Memo>("MemoDjbz", true);
  MemoDjbz->SetAlign(Align::Client);
  MemoDjbz->SetMaxLength(255);
  MemoDjbz->SetBorderColor(clGreen);
  MemoDjbz->SetColor(clWhite);
  DBGrid1 = &PanlDjbz->Add<DataGrid>("DBGrid1");
  DBGrid1->SetAlign(Align::Client);
  DBGrid1->Hide();
}

// Every row is recoloured, not just the new current one, so the previous row's highlight returns
// to clDefault. BeginUpdate and EndUpdate bracket the loop.
void TFrmTenorPrice::HighlightGoodsRow() {
  acg_sp->BeginUpdate();
  for (int r = 0; r < acg_sp->RowCount(); ++r) {
    acg_sp->SetRowColor(r, r == acg_sp->Row() ? kCurrentRowColor : clDefault);
  }
  acg_sp->EndUpdate();
}

// The label and the window caption are kept in step.
void TFrmTenorPrice::SetTitle(const std::string& text) {
  lblTitle->SetCaption(text);
  SetCaption(text);
}

std::string TFrmTenorPrice::ModeTitle() const {
  // For example, an adjustment type caption X in input mode gives "限时限量定价单X录入". Any other mode
  // gives "…X修改".
  return "限时限量定价单" + state_.adjustTypeCaption + (InputMode() ? "录入" : "修改");
}

}  // namespace zid
