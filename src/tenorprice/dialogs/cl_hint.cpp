/*
 * Dialog that runs the execution policies in force for a bill and shows what each one found.
 * CheckPolicies loads the policy list into cdscl and runs each policy's stored query. It drops
 * policies whose query returns no rows and gives each remaining policy a PolicyTab: its own data
 * set, source and grid inside pccl. Only the grid of the selected tab is visible. The policy list,
 * preview, print and column choice all work on the tab that pccl has selected. Column layouts are
 * saved and loaded per tab under a settings section derived from the tab caption.
 */
#include "tenorprice/dialogs/cl_hint.h"

#include <algorithm>

#include "common/coor_error.h"
#include "common/coor_gateway.h"
#include "platform/grid_report.h"
#include "platform/number_text.h"
#include "platform/settings_path.h"
#include "platform/ui_services.h"
#include "protocol/policy_macros.h"

namespace zid {

// One tab: the rows a policy found, shown by their own grid.
struct TFrmClHint::PolicyTab {
  // The tab caption, also the report title and, through LayoutSection, the settings section.
  std::string caption;
  ClientDataSet rows;
  // Declared after rows because the source is built on it, and members are constructed in
  // declaration order.
  DataSetSource source{rows};
  TAdvDBGridEh* grid = nullptr;
};

namespace {

// The policy list shows the bill type and the policy kind by name.
class PolicyListSource : public DataSetSource {
 public:
  using DataSetSource::DataSetSource;
  std::string CellText(int record, std::string_view field) const override {
    const std::string text = DataSetSource::CellText(record, field);
    // Field names match regardless of case. The raw value is replaced by its name, so an unknown
    // code shows as an empty cell.
    if (EqualsIgnoreCase(field, "f_djlx")) return TFrmClHint::cdsclf_djlxGetText(text);
    if (EqualsIgnoreCase(field, "f_cllx")) return TFrmClHint::cdsclf_cllxGetText(text);
    return text;
  }
};

std::string Named(std::string_view value,
                  std::initializer_list<std::pair<int, const char*>> names) {
  std::int64_t n = 0;
  // Text that is not a whole number, or a number missing from the list, gives an empty name.
  if (!TryParseInt64(value, n)) return {};
  for (const auto& [code, name] : names)
    if (code == n) return name;
  return {};
}

constexpr int kCellPadding = 12, kWidestColumn = 320, kRowsMeasured = 200;

// A column as wide as its title and the values it shows (the first rows of them).
int ColumnWidth(const DataSetSource& source, const std::string& field, const std::string& title,
                const Font& font) {
  int width = Ui().TextWidth(font, title);
  // Only the first 200 rows are measured, which bounds the cost for large result sets.
  const int rows = std::min(source.RecordCount(), kRowsMeasured);
  for (int r = 0; r < rows; ++r)
    width = std::max(width, Ui().TextWidth(font, source.CellText(r, field)));
  // Example: a title 50 wide and a widest value of 400 give 412, which is clamped to 320; a narrow
  // title with no rows still gets at least 36.
  return std::clamp(width + kCellPadding, 36, kWidestColumn);
}

// What the user is told when a report could not go to the printer.
void TellPrintResult(WindowHandle owner, PrintResult result) {
  // Successful printing shows nothing. No printer and other failures each get their own message.
  if (result == PrintResult::Printed) return;
  const char* text = result == PrintResult::NoPrinter ? "没有可用的打印机，不能打印！"
                                                      : "打印失败，请检查打印机！";
  Ui().ShowMessage({owner, text, "提示", MsgIcon::Information, MsgButtons::Ok});
}

}  // namespace

TFrmClHint::TFrmClHint(Form* owner, ICoorDisp& coordinator)
    : Form("FrmClHint", owner), coordinator_(coordinator) {
  SetCaption("策略提示");
  SetClientSize(541, 359);
  SetColor(kWindowColor);
  SetPosition(FormPosition::ScreenCenter);

  // These fields only give the list a structure at start; CheckPolicies replaces the contents with
  // the query result.
  cdscl.AddField("f_xh", FieldType::Integer, 0);
  cdscl.AddField("f_clmc", FieldType::Text, 20);
  cdscl.AddField("f_qsrq", FieldType::Text, 20);
  cdscl.AddField("f_jsrq", FieldType::Text, 20);
  cdscl.AddField("f_djlx", FieldType::Integer, 0);
  cdscl.AddField("f_cllx", FieldType::Integer, 0);
  cdscl.AddField("f_bz", FieldType::Text, 20);
  cdscl.AddField("f_clnl", FieldType::Memo, 0);
  cdscl.AddField("f_sfyx", FieldType::Text, 1);
  cdscl.CreateDataSet();

  dgdView = &Add<TAdvDBGridEh>("dgdView");
  dgdView->SetAlign(Align::Top);
  dgdView->SetHeight(120);
  dgdView->SetColor(kWindowColor);
  dgdView->SetTitleColor(clGreen);
  dgdView->SetReadOnly(true);
  // Clicks select whole rows of the policy list.
  dgdView->rowSelect = true;
  dgdView->AddColumn("f_xh", "序号", 36);
  dgdView->AddColumn("f_clmc", "策略名称", 120);
  dgdView->AddColumn("f_cllx", "策略类型", 80);
  dgdView->AddColumn("f_qsrq", "起始日期", 64);
  dgdView->AddColumn("f_jsrq", "结束日期", 64);
  dgdView->AddColumn("f_djlx", "定价类型", 96);
  dgdView->AddColumn("f_bz", "备注", 80);
  // The policy list goes through PolicyListSource so that f_djlx and f_cllx show names rather than
  // numbers.
  policySource_ = std::make_unique<PolicyListSource>(cdscl);
  dgdView->SetDataSource(policySource_.get());

  Splitter1 = &Add<Splitter>("Splitter1", true);
  Splitter1->SetAlign(Align::Top);
  Splitter1->SetHeight(3);
  Splitter1->SetColor(clGreen);

  BuildButtons();

  Label1 = &Add<Label>("Label1");
  Label1->SetAutoSize(false);
  Label1->SetHeight(18);
  Label1->SetAlign(Align::Top);
  Label1->SetCaption("不满足策略规则的数据");
  Label1->SetFontColor(clGreen);

  pccl = &Add<TabControl>("pccl", true);
  pccl->SetAlign(Align::Client);
  // Switching tabs only changes which policy grid is visible.
  pccl->OnChange = [this](Control&) { ShowActiveTab(); };
}

void TFrmClHint::BuildButtons() {
  Panel1 = &Add<Panel>("Panel1");
  Panel1->SetAlign(Align::Bottom);
  Panel1->SetHeight(41);
  Panel1->SetColor(kWindowColor);
  const auto button = [this](const char* name, const char* caption, int left) {
    Button& b = Panel1->Add<Button>(name, true);
    b.SetCaption(caption);
    b.SetBounds({left, 8, 75, 25});
    b.SetBorderColor(clGreen);
    return &b;
  };
  btnok = button("btnok", "继  续(&G)", 24);
  btnok->SetModalResult(mrOk);
  // Continue stays disabled until CheckPolicies finds that no blocking policy matched.
  btnok->SetEnabled(false);
  btncancel = button("btncancel", "取  消(&E)", 124);
  btncancel->SetModalResult(mrCancel);
  btncancel->SetCancel(true);
  btnpreview = button("btnpreview", "预  览(&V)", 224);
  btnprint = button("btnprint", "打  印(&P)", 324);
  btnopt = button("btnopt", "选项(&O)", 424);
  // Preview and print share one routine; the flag chooses between the printer and the preview.
  btnpreview->OnClick = [this](Control&) { PrintPolicyTab(false); };
  btnprint->OnClick = [this](Control&) { PrintPolicyTab(true); };
  btnopt->OnClick = [this](Control&) { btnoptClick(); };
}

// The grids let go of their sources before the tabs holding the sources go.
TFrmClHint::~TFrmClHint() {
  dgdView->SetDataSource(nullptr);
  for (auto& tab : tabs_) tab->grid->SetDataSource(nullptr);
}

std::string TFrmClHint::cdsclf_djlxGetText(std::string_view value) {
  return Named(value, {{0, "普通定价单"},
                       {1, "特价定价单"},
                       {2, "控制信息定价单"},
                       {3, "限时限量定价单"},
                       {4, "批量作价定价单"},
                       {5, "客户价格定价单"},
                       {6, "配送定价单"},
                       {7, "客户账期定价单"},
                       {8, "门店自定价单"},
                       {100, "全部"},
                       {-1, "商品基本信息单"}});
}

std::string TFrmClHint::cdsclf_cllxGetText(std::string_view value) {
  return Named(value, {{0, "可继续执行"}, {1, "不可继续执行"}});
}

std::string TFrmClHint::LayoutSection(std::string_view caption) {
  std::string section;
  for (char c : caption)
    if (c != '[' && c != ']') section += c;
  return section;
}

TAdvDBGridEh* TFrmClHint::TabGrid(int tab) const {
  // at() rejects an index outside the tabs by throwing std::out_of_range.
  return tabs_.at(static_cast<size_t>(tab))->grid;
}

bool TFrmClHint::CheckPolicies(const std::string& date, const std::string& billYm,
                               const std::string& operatorCode, const std::string& billNo,
                               const std::string& billType) {
  Variant data;
  // Selects policies valid on `date` (f_qsrq <= date <= f_jsrq), marked active, and written either
  // for this bill type or for type 100, in f_xh order.
  if (!QueryData(coordinator_,
                 "select * from tbDjzxpdcl where f_qsrq<='" + date + "' and f_jsrq>='" + date +
                     "' and f_sfyx='1' and f_djlx in (" + billType + ",100)  order by f_xh",
                 data)) {
    ShowCoorError(Handle(), data, "");
    // A failed query also returns false, the same result as when policies found rows.
    return false;
  }
  cdscl.SetData(data);
  // No policy in force means nothing to show, so the dialog is not needed.
  if (cdscl.IsEmpty()) return true;
  bool blocking = false;
  cdscl.First();
  while (!cdscl.Eof()) {
    // Each policy's f_clnl holds a query whose macros are filled from this bill's date, operator,
    // number and year-month.
    const std::string sql = SubstituteMacros(cdscl.FieldByName("f_clnl").AsString(), date,
                                             operatorCode, billNo, billYm);
    Variant rows;
    if (!QueryData(coordinator_, sql, rows)) {
      ShowCoorError(Handle(), rows, "");
      return false;
    }
    const PacketPtr found = rows.IsPacket() ? rows.Packet() : nullptr;
    if (!found || found->RowCount() == 0) {
      // After Delete the loop goes on without calling Next.
      cdscl.Delete();  // only the policies that found rows stay listed
      continue;
    }
    // A single matching policy with f_cllx 1 is enough to keep Continue disabled.
    if (cdscl.FieldByName("f_cllx").AsInteger() == 1) blocking = true;
    // The caption is the serial followed by the name, with no separator between them.
    AddPolicyTab(cdscl.FieldByName("f_xh").AsString() + cdscl.FieldByName("f_clmc").AsString(),
                 rows);
    cdscl.Next();
  }
  // Every policy came back empty, so nothing is shown and the bill may proceed.
  if (cdscl.IsEmpty()) return true;
  btnok->SetEnabled(!blocking);
  // Rewinds the list so that it starts on its first remaining policy.
  cdscl.First();
  FitToTabs();
  // False here means the caller must show the dialog.
  return false;
}

void TFrmClHint::FitToTabs() {
  // kAroundRows is the space outside the rows: list 120, splitter 3, label 18, tab strip 28 and
  // button panel 41, 210 in all.
  constexpr int kDesignWidth = 541, kDesignHeight = 359, kFrame = 40, kRowHeight = 18,
                kRowsShown = 16, kAroundRows = 120 + 3 + 18 + 28 + 41;
  const auto shown = [](const DataGrid& grid) {
    int sum = kFrame;
    for (int c = 0; c < grid.ColumnCount(); ++c) {
      if (grid.Column(c).visible) sum += grid.Column(c).width;
    }
    return sum;
  };
  // The width is the widest visible column set among the list and all tabs, plus a 40 frame, and
  // never narrower than the design width.
  int width = std::max(kDesignWidth, shown(*dgdView));
  size_t rows = 0;
  for (const auto& tab : tabs_) {
    width = std::max(width, shown(*tab->grid));
    rows = std::max(rows, static_cast<size_t>(tab->rows.RecordCount()));
  }
  // Room is made for up to 16 rows plus 2 more lines. Example: 5 rows give 210 + 18 × 7 = 336, so
  // the 359 design height stays; 20 rows give 210 + 18 × 18 = 534.
  const int height = std::max(
      kDesignHeight,
      kAroundRows + kRowHeight * (static_cast<int>(std::min<size_t>(rows, kRowsShown)) + 2));
  const ScreenSize screen = Ui().ScreenArea();
  // Both sizes are capped at the screen area less 40.
  SetClientSize(std::min(width, screen.width - kFrame), std::min(height, screen.height - kFrame));
}

void TFrmClHint::AddPolicyTab(const std::string& caption, const Variant& rows) {
  auto tab = std::make_unique<PolicyTab>();
  tab->caption = caption;
  tab->rows.SetData(rows);
  // Set before the widths are measured, so that the measured text is the text the grid shows.
  tab->source.SetFloatDecimals(2);
  // The grid name is "dgd" plus the tab's index, so each tab's grid gets a distinct name.
  TAdvDBGridEh& grid = pccl->Add<TAdvDBGridEh>("dgd" + std::to_string(tabs_.size()));
  grid.SetAlign(Align::Client);
  grid.SetColor(kWindowColor);
  grid.SetTitleColor(clGreen);
  grid.SetReadOnly(true);
  for (const FieldDef& f : tab->rows.FieldDefs()) {
    std::string title = FieldTitle ? FieldTitle(f.name) : std::string();
    if (title.empty()) title = f.name;
    // The data is already loaded, so each width fits both the title and the first values.
    grid.AddColumn(f.name, title, ColumnWidth(tab->source, f.name, title, grid.GetFont()));
  }
  grid.SetDataSource(&tab->source);
  try {
    // The saved layout is loaded after the measured columns are added, so saved widths and
    // visibility override the measured ones. It uses the same section that btnoptClick writes.
    grid.LoadColumnLayout(kSettingsFileName, LayoutSection(caption));
  } catch (const std::exception&) {
    // a layout that cannot be read leaves the columns as they are
  }
  tab->grid = &grid;
  tabs_.push_back(std::move(tab));
  std::vector<std::string> captions = pccl->Tabs();
  captions.push_back(caption);
  pccl->SetTabs(std::move(captions));
  // The first tab added becomes the selected one; later tabs leave the selection as it is.
  if (pccl->TabIndex() < 0) pccl->SetTabIndex(0);
  ShowActiveTab();
}

void TFrmClHint::ShowActiveTab() {
  for (size_t i = 0; i < tabs_.size(); ++i)
    tabs_[i]->grid->SetVisible(static_cast<int>(i) == pccl->TabIndex());
}

TFrmClHint::PolicyTab* TFrmClHint::ActiveTab() const {
  const int i = pccl->TabIndex();
  // Returns null when pccl has no selected tab or its index lies past the tabs.
  return i >= 0 && i < TabCount() ? tabs_[static_cast<size_t>(i)].get() : nullptr;
}

void TFrmClHint::PrintPolicyTab(bool print) {
  PolicyTab* tab = ActiveTab();
  // A tab with no rows is neither printed nor previewed.
  if (!tab || tab->rows.IsEmpty()) return;
  // Printing goes ahead only after the user confirms with OK on the prompt.
  if (print && Ui().ShowMessage({Handle(), "请准备好打印机，进行打印!", "提示",
                                 MsgIcon::Information, MsgButtons::OkCancel}) != MsgAnswer::Ok)
    return;
  Report report = GridReport(*tab->grid);
  report.SetVariable("Title", tab->caption);
  if (print)
    TellPrintResult(Handle(), Ui().PrintReport(report));
  else
    Ui().PreviewReport(report, Handle());
}

void TFrmClHint::btnoptClick() {
  PolicyTab* tab = ActiveTab();
  if (!tab) return;
  tab->grid->ChooseColumns();
  // The chosen columns are written at once under this tab's section, so a tab with the same
  // caption opens with them next time.
  tab->grid->SaveColumnLayout(kSettingsFileName, LayoutSection(tab->caption));
}

}  // namespace zid
