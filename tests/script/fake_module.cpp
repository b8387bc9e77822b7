/*
 * Builds the in-process module that the scenario tests drive. Both entry points go through Open,
 * which installs the panel's user-interface services, creates a FrmTest named after the mode and
 * records it with its panel in the file-level list opened. Each FrmTest wires its buttons, grid,
 * tree, menu and keys to handlers that write their outcome to lblResult, so a scenario can read
 * back what happened. When a window is released, a posted task calls Free, which clears the
 * panel's window and deliver pointers and then drops the owned window. ResetFakeModule does the
 * same for every window still held, runs pending tasks and clears the services.
 */
#include "script/fake_module.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/basic_controls.h"
#include "platform/buttons.h"
#include "platform/edits.h"
#include "platform/errors.h"
#include "platform/form.h"
#include "platform/lists.h"
#include "platform/menus.h"
#include "platform/report.h"
#include "platform/string_grid.h"
#include "platform/tabs.h"
#include "platform/tree_view.h"

namespace zid::testing {
namespace {

// Modal dialog for btnDialog. btnOk is the default button and returns mrOk, and btnCancel returns
// mrCancel. The run test closes it by pressing Enter in edtName or by clicking the "返回(&E)"
// caption.
class FrmDialog : public Form {
 public:
  FrmDialog() : Form("FrmDialog") {
    SetCaption("对话框");
    edtName = &Add<Edit>("edtName");
    auto& ok = Add<Button>("btnOk");
    ok.SetModalResult(mrOk);
    ok.SetDefault(true);
    auto& cancel = Add<Button>("btnCancel");
    cancel.SetCaption("返回(&E)");
    cancel.SetModalResult(mrCancel);
  }
  // Read by btnDialog's handler after ShowModal returns, while the local dialog is still alive.
  Edit* edtName;
};

class FrmTest : public Form {
 public:
  // host_ is not owned and must outlive the form, because OnClose uses it to tell the host that
  // the window closed.
  explicit FrmTest(ZidHostWindow* host) : Form("FrmTest"), host_(host) {
    SetCaption("测试窗口");
    SetKeyPreview(true);
    lblResult = &Add<Label>("lblResult");
    AddButton("btnAsk", "询问(&A)", [this] {
      const MsgAnswer a =
          Ui().ShowMessage({Handle(), "继续吗？", "提示", MsgIcon::Question, MsgButtons::YesNo});
      // Any answer other than Yes or No is reported as "none".
      Result(a == MsgAnswer::Yes ? "yes" : a == MsgAnswer::No ? "no" : "none");
    });
    AddButton("btnInfo", "信息", [this] {
      Ui().ShowMessage({Handle(), "已保存", "提示", MsgIcon::Information, MsgButtons::Ok});
    });
    // The Error is not caught here. The run test expects it to surface as an error box "出错了" that
    // must be checked with expect message.
    AddButton("btnError", "错误", [] { throw Error("出错了"); });
    AddButton("btnDialog", "对话", [this] {
      FrmDialog dialog;
      Result(dialog.ShowModal() == mrOk ? dialog.edtName->Text() : "cancelled");
    });
    // Opening shows the file's first line, or its name when there is no such file.
    AddButton("btnFile", "文件", [this] {
      FileDialogRequest r;
      // A cancelled dialog returns early with "cancelled". Returning Result's void is allowed in
      // this void lambda.
      if (!Ui().OpenFile(r)) return Result("cancelled");
      std::ifstream in(r.fileName);
      std::string line;
      // An empty file also falls back to the name, because getline fails on it.
      Result(in && std::getline(in, line) ? line : r.fileName);
    });
    AddButton("btnSaveFile", "另存", [this] {
      FileDialogRequest r;
      if (!Ui().SaveFile(r)) return Result("cancelled");
      // The temporary stream writes "saved" and closes at the end of the statement, so a later
      // btnFile on the same path shows "saved".
      std::ofstream(r.fileName) << "saved\n";
    });
    AddButton("btnInput", "输入", [this] {
      InputRequest r;
      Result(Ui().InputText(r) ? r.value : "cancelled");
    });
    AddButton("btnChoice", "选择", [this] {
      ChoiceRequest r;
      r.items = {"甲", "乙"};
      // Only 甲 and 乙 are offered. In the run test a queued choice of 丙 leads to "cancelled".
      Result(Ui().ChooseItem(r) ? r.chosen : "cancelled");
    });
    AddButton("btnLookup", "联想", [this] { Lookup(); });
    AddButton("btnPrint", "打印", [] { Ui().PrintReport(SmallReport(3)); });
    AddButton("btnPreview", "预览", [this] { Ui().PreviewReport(SmallReport(2), Handle()); });
    // Neither button does anything when clicked. They exist so that a scenario's click on a hidden
    // or disabled control is refused.
    AddButton("btnHidden", "隐藏", [] {}).Hide();
    AddButton("btnDisabled", "禁用", [] {}).SetEnabled(false);

    edtCode = &Add<Edit>("edtCode");
    // Setting ch to 0 drops every non-digit, so typing "12ab3" leaves "123".
    edtCode->OnKeyPress = [](Control&, char32_t& ch) {
      if (ch < '0' || ch > '9') ch = 0;
    };
    // The run test reports this grid as 3 rows x 4 cols.
    auto& grid = Add<StringGrid>("acg_sp", 4, 3);
    grid.SetEditingOn(true);
    GridColumn mode;
    mode.editor = EditorKind::ComboList;
    mode.comboItems = {"定价", "折扣率"};
    // Column 2 is edited through a combo list of the two pricing modes. A scenario sets it with
    // "cell acg_sp 1 2" followed by select.
    grid.SetColumn(2, mode);
    grid.SetCell(1, 1, "0001");
    // Moving to row 2 is refused, so "cell acg_sp 2 1" leaves the row at 1.
    grid.OnRowChanging = [](StringGrid&, int, int newRow, bool& allow) { allow = newRow != 2; };
    auto& combo = Add<ComboBox>("cboKind");
    combo.SetItems({"定价", "折扣率"});
    // Each change shows "combo " plus the new text, e.g. "combo 折扣率".
    combo.OnChange = [this](Control& c) { Result("combo " + c.Text()); };
    auto& tabs = Add<TabControl>("FtcTm");
    tabs.SetTabs({"条码信息", "商品捆绑"});
    tabs.SetTabIndex(0);
    auto& tree = Add<TreeView>("tnbm");
    tree.SetRootCheck(CheckType::CheckBox);
    TreeNode& top = tree.AddChild(nullptr, "01 总部");
    top.SetChildCheck(CheckType::CheckBox);
    tree.AddChild(&top, "0101 一店");
    tree.AddChild(&top, "0102 二店");
    // Checking "0102 二店" is vetoed, so after checking both shops only "0101 一店" reads back as
    // checked.
    tree.OnChecking = [](TreeView&, TreeNode& n, bool& allow) { allow = n.Text() != "0102 二店"; };
    Add<CheckBox>("chkAll");
    auto& panel = Add<Panel>("PanelTm");
    panel.SetAlign(Align::Top);
    // With a height of 100 above the top-aligned Splitter2, "drag Splitter2 20" reads back as a
    // height of 120.
    panel.SetHeight(100);
    Add<Splitter>("Splitter2").SetAlign(Align::Top);
    auto& menu = AddComponent<PopupMenu>("PMnuXx");
    menu.AddItem("N1", "商品信息").OnClick = [this](MenuItem&) { Result("N1"); };
    // N2 is disabled so that a click on it is refused and its enabled property reads "false".
    menu.AddItem("N2", "部门价格").SetEnabled(false);
    list_ = &Add<ListView>("PopupList");
    list_->Hide();
    // The list stays hidden until Lookup shows it. While it is shown, its keys go to ListKey.
    list_->OnKeyDown = [this](Control&, KeyCode& key, ShiftState) { ListKey(key); };

    OnKeyDown = [this](Control&, KeyCode& key, ShiftState shift) {
      // Ctrl+S reports "saved" and consumes the key by setting it to 0. A plain S does nothing.
      if (key == VkOf('S') && (shift & ssCtrl)) {
        Result("saved");
        key = 0;
      }
    };
    // Only ZID_WM_CLOSE is handled: it closes the form and returns true. Deliver turns the bool
    // into 1 or 0, and other messages return false.
    OnMessage = [this](Form&, unsigned msg, std::intptr_t, std::intptr_t) {
      if (msg != ZID_WM_CLOSE) return false;
      Close();
      return true;
    };
    // Every close, whether by script or at the end of a run, sends ZID_WM_WINDOW_CLOSED to the
    // host's receiver, which the run test counts, and asks for the form to be freed.
    OnClose = [this](Form&, CloseAction& action) {
      host_->sendMessage(host_->receiver, ZID_WM_WINDOW_CLOSED, 0, 0);
      action = CloseAction::Free;
    };
  }

  Label* lblResult;
  Edit* edtCode;

 private:
  // Moves action into the button's OnClick and ignores the control argument. It returns the button
  // so that callers can hide or disable it.
  Button& AddButton(const std::string& name, const std::string& caption,
                    std::function<void()> action) {
    auto& b = Add<Button>(name);
    b.SetCaption(caption);
    b.OnClick = [action = std::move(action)](Control&) { action(); };
    return b;
  }
  void Result(const std::string& text) { lblResult->SetCaption(text); }
  // Returns one left-aligned "编码" column with rows "0" up to rows-1 and the Title "负毛利".
  // SmallReport(3) reads back as 3 rows on 1 page.
  static Report SmallReport(int rows) {
    Report r;
    r.columns = {{"编码", 1, TextAlign::Left}};
    for (int i = 0; i < rows; ++i) r.rows.push_back({std::to_string(i)});
    r.SetVariable("Title", "负毛利");
    return r;
  }

  // Fills three codes, selects the first, then shows and focuses the list. "none" is set first, so
  // an Esc leaves it in place. The handler waits while the list stays visible, which lets ListKey
  // decide the result before the click returns.
  void Lookup() {
    list_->ClearItems();
    for (const char* code : {"0001", "0002", "0003"}) list_->AddItem({code, {}});
    list_->SetItemIndex(0);
    list_->Show();
    list_->SetFocus();
    Result("none");
    WaitWhile([this] { return list_->Visible(); });
  }

  void ListKey(KeyCode key) {
    // Down moves one row, capped at Count()-1. From row 0, Down Down reaches row 2, "0003", and a
    // third Down stays there.
    if (key == VK_DOWN) list_->SetItemIndex(std::min(list_->ItemIndex() + 1, list_->Count() - 1));
    if (key == VK_RETURN) Result(list_->CellText(list_->ItemIndex(), 0));
    // Enter reports the first cell of the selected row and then hides the list. Esc only hides it.
    // Both end the wait in Lookup.
    if (key == VK_RETURN || key == VK_ESCAPE) list_->Hide();
  }

  ZidHostWindow* host_;
  // Points into the form's own controls and is set once in the constructor.
  ListView* list_;
};

// Keeps the owned window together with the panel whose pointers refer to it, so both can be
// cleared together.
struct Opened {
  std::unique_ptr<FrmTest> window;
  ZidHostPanel* panel;
};
// Holds one entry per window still open. Open, Free and ResetFakeModule all share it.
std::vector<Opened> opened;

intptr_t Deliver(void* receiver, unsigned msg, intptr_t wParam, intptr_t lParam) {
  // receiver is the moduleWindow pointer that Open stored in the panel.
  return static_cast<Form*>(receiver)->SendMessage(msg, wParam, lParam) ? 1 : 0;
}

// A window that is not found, such as one already dropped by ResetFakeModule, is ignored. The
// panel is cleared before erase destroys the form, so the panel never points at a destroyed
// window.
void Free(Form* window) {
  const auto it = std::find_if(opened.begin(), opened.end(),
                               [&](const Opened& o) { return o.window.get() == window; });
  if (it == opened.end()) return;
  it->panel->moduleWindow = nullptr;
  it->panel->deliver = nullptr;
  opened.erase(it);
}

void Open(const char* mode, ZidHostWindow* host, ZidHostPanel* panel) {
  SetUi(panel->uiServices);
  auto window = std::make_unique<FrmTest>(host);
  // The mode is appended to the name, so "modi" gives FrmTestmodi, which failure messages name.
  window->SetName(std::string("FrmTest") + mode);
  // Free runs later as a posted task instead of inside OnRelease, so erase does not destroy f
  // while its own handler is still running.
  window->OnRelease = [](Form& f) { PostTask([&f] { Free(&f); }); };
  panel->moduleWindow = window.get();
  panel->deliver = &Deliver;
  panel->processMessages = [] { PumpMessages(); };
  // The reference is taken before the unique_ptr is moved into the vector, and Show runs only
  // after the entry is recorded.
  FrmTest& w = *window;
  opened.push_back({std::move(window), panel});
  w.Show();
}

void OpenInput(ZidWindowHandle, ZidHostWindow* host, const ZidShortString*, ZidHostPanel* panel,
               ZidCoorDisp*) {
  Open("input", host, panel);
}

void OpenModi(ZidWindowHandle, ZidHostWindow* host, const ZidShortString*, ZidHostPanel* panel,
              ZidCoorDisp*) {
  Open("modi", host, panel);
}

}  // namespace

script::ModuleLibrary& FakeModule() {
  // Created on the first call and shared by every test in the process.
  static script::ModuleLibrary module(&OpenInput, &OpenModi, "fake module");
  return module;
}

void ResetFakeModule() {
  // The panels are cleared before opened destroys the windows. RunPostedTasks then runs any
  // pending Free, which finds nothing to do and returns.
  for (auto& o : opened) {
    o.panel->moduleWindow = nullptr;
    o.panel->deliver = nullptr;
  }
  opened.clear();
  RunPostedTasks();
  SetUi(nullptr);
}

}  // namespace zid::testing
