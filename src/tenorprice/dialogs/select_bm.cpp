/*
 * Tree dialog for choosing pricing departments by ticking nodes. Each node's image index gives its
 * kind (category, department, other, root), and its code is the text before the first blank. The
 * checking handler decides whether a tick may change. The checked handler clears ticks under other
 * unticked top-level categories when a top-level one is ticked. Ticked nodes can be saved to a GBK
 * text file as "image-index code" lines and read back, and the selection can be counted. The owner
 * reads the ticks after the dialog closes with OK or cancel.
 */
#include "tenorprice/dialogs/select_bm.h"

#include <algorithm>
#include <vector>

#include "common/text_helpers.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/text_encoding.h"

namespace zid {
namespace {

// An import file larger than 4 MiB is not read.
constexpr std::size_t kMaxSelectionFile = 4 * 1024 * 1024;

// Every node in display order.
template <class F>
void ForEachNode(TreeView& tree, F f) {
  // The index passed is the node's position in display order, with the root at 0.
  for (int i = 0, n = tree.Count(); i < n; ++i) f(*tree.NodeAt(i), i);
}

std::string NodeLine(const TreeNode& node) {
  // Example: a department node coded "0102" writes "1 0102". Saving and loading both use this
  // form, so a line matches only a node with the same kind and code.
  return std::to_string(node.ImageIndex()) + " " + TFrmSelectBM::NodeCode(node);
}

}  // namespace

TFrmSelectBM::TFrmSelectBM(Form* owner) : Form("FrmSelectBM", owner) {
  SetBorderStyle(BorderStyle::None);
  SetTitleBar(false);
  // With no title bar, the window is moved by dragging its client area.
  SetDragByClientArea(true);
  SetPosition(FormPosition::ScreenCenter);
  SetColor(clGreen);
  SetClientSize(300, 420);

  Label1 = &Add<Label>("Label1");
  Label1->SetAutoSize(false);
  Label1->SetHeight(20);
  Label1->SetAlign(Align::Top);
  Label1->SetFontColor(clWhite);
  Panel1 = &Add<Panel>("Panel1");
  Panel1->SetBevelOuter(Bevel::None);
  Panel1->SetColor(clGreen);
  Panel1->SetHeight(30);
  Panel1->SetAlign(Align::Bottom);
  const auto button = [this](const char* name, const char* caption, int left) {
    Button& b = Panel1->Add<Button>(name, true);
    b.SetCaption(caption);
    b.SetBounds({left, 4, 52, 22});
    b.SetBorderColor(clWhite);
    return &b;
  };
  btncancel = button("btncancel", "×", 4);
  btncancel->SetModalResult(mrCancel);
  btnok = button("btnok", "√", 62);
  btnok->SetModalResult(mrOk);
  btntj = button("btntj", "统计", 120);
  btnsave = button("btnsave", "保存", 178);
  btnget = button("btnget", "导入", 236);

  tnbm = &Add<TreeView>("tnbm");
  tnbm->SetAlign(Align::Client);
  tnbm->SetColor(kWindowColor);
  tnbm->SetRightClickSelect(true);
  PopupMenu1 = &AddComponent<PopupMenu>("PopupMenu1");
  N1 = &PopupMenu1->AddItem("N1", "全选");
  N2 = &PopupMenu1->AddItem("N2", "全不选");
  tnbm->SetPopupMenu(PopupMenu1);
  SaveDialog1 = &AddComponent<SaveDialog>("SaveDialog1");
  SaveDialog1->fileName = "定价部门选择设置.txt";
  SaveDialog1->title = "保存部门设置数据";
  SaveDialog1->filter = "文本文档 [*.txt]|*.txt";
  SaveDialog1->defaultExt = "txt";
  OpenDialog1 = &AddComponent<OpenDialog>("OpenDialog1");
  OpenDialog1->filter = SaveDialog1->filter;  // the file "保存" writes

  tnbm->OnChecking = [this](TreeView&, TreeNode& node, bool& allow) { tnbmChecking(node, allow); };
  tnbm->OnChecked = [this](TreeView&, TreeNode& node) { tnbmChecked(node); };
  N1->OnClick = [this](MenuItem&) { N1Click(); };
  N2->OnClick = [this](MenuItem&) { N2Click(); };
  btnget->OnClick = [this](Control&) { btngetClick(); };
  btnsave->OnClick = [this](Control&) { btnsaveClick(); };
  btntj->OnClick = [this](Control&) { btntjClick(); };
}

std::string TFrmSelectBM::NodeCode(const TreeNode& node) {
  return CodeBeforeSpace(node.Text());
}

TreeNode* TFrmSelectBM::TopLevelOf(TreeNode& node) {
  TreeNode* n = &node;
  while (n->Parent() && n->Parent()->Parent()) n = n->Parent();
  return n->Parent() ? n : nullptr;
}

bool TFrmSelectBM::IsOtherNode(const TreeNode& node) {
  // Both the image index and the text must match, so a normal node that happens to be named like
  // the other node is not caught.
  return node.ImageIndex() == kNodeOther && node.Text() == kOtherNodeText;
}

void TFrmSelectBM::tnbmChecking(TreeNode& node, bool& allow) {
  if (IsOtherNode(node)) {
    allow = false;
    return;
  }
  // Ticks on the root and on level-1 nodes are not restricted here.
  if (node.Level() < 2) return;  // the root and the top-level categories
  // A category of categories keeps its mark.
  if (const TreeNode* first = node.FirstChild(); first && first->ImageIndex() != kNodeDepartment) {
    allow = false;
    return;
  }
  // Unticking is always allowed. Ticking a deeper node needs its top-level category ticked first.
  if (!node.Checked()) {
    const TreeNode* top = TopLevelOf(node);
    if (top && !top->Checked()) allow = false;
  }
}

void TFrmSelectBM::tnbmChecked(TreeNode& node) {
  // Only the ticking of a top-level category clears anything; unticking one clears nothing.
  if (node.Level() != 1 || !node.Checked()) return;
  // Ticks under the other top-level categories go.
  TreeNode* root = node.Parent();
  for (int i = 0; i < root->Count(); ++i) {
    TreeNode& top = root->Item(i);
    // Ticked top-level categories, including the one just ticked, keep the ticks beneath them.
    if (top.Checked()) continue;
    std::vector<TreeNode*> ticked;
    const auto collect = [&](auto& self, TreeNode& n) -> void {
      for (int k = 0; k < n.Count(); ++k) {
        if (n.Item(k).Checked()) ticked.push_back(&n.Item(k));
        self(self, n.Item(k));
      }
    };
    collect(collect, top);
    // Ticked nodes are gathered over the whole subtree first, then unticked, so the tree is not
    // changed while it is being walked.
    for (TreeNode* t : ticked) tnbm->SetChecked(*t, false);
  }
}

void TFrmSelectBM::TickChildren(bool on) {
  TreeNode* node = tnbm->Selected();
  // Does nothing when nothing is selected or the root is selected. Only the selected node's direct
  // children are changed.
  if (!node || !node->Parent()) return;
  for (int i = 0; i < node->Count(); ++i) tnbm->SetChecked(node->Item(i), on);
}

void TFrmSelectBM::N1Click() {
  TickChildren(true);
}

void TFrmSelectBM::N2Click() {
  TickChildren(false);
}

void TFrmSelectBM::btnsaveClick() {
  if (!SaveDialog1->Execute()) return;
  std::string text;
  ForEachNode(*tnbm, [&](TreeNode& node, int) {
    if (node.Checked()) text += NodeLine(node) + "\r\n";
  });
  // With nothing ticked, no file is written, even after a file name was chosen.
  if (text.empty()) return;
  // The file is written in GBK, the encoding the import decodes with DecodeFileText.
  WriteFileAtomically(SaveDialog1->fileName, Utf8ToGbk(text));
}

void TFrmSelectBM::btngetClick() {
  if (!OpenDialog1->Execute()) return;
  const FileContent file = ReadWholeFile(OpenDialog1->fileName, kMaxSelectionFile);
  if (file.status != FileContent::Status::Ok) {
    // A missing, unreadable or oversized file raises an error that carries the file name and the
    // reader's message.
    throw Error("读取文件 " + OpenDialog1->fileName + " 时出错: " + file.error);
  }
  std::vector<std::string> lines;
  const std::string text = DecodeFileText(file.bytes).text;
  size_t start = 0;
  // The `<=` lets the last line be read even when it has no trailing newline. Blank or
  // whitespace-only lines are dropped.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line(TrimText(std::string_view(text).substr(start, end - start)));
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  // A file with no usable lines leaves every tick as it was.
  if (lines.empty()) return;
  // Starts at 1 to skip the root. Every other node is ticked when its line is listed and unticked
  // otherwise, so the file replaces the whole selection.
  for (int i = 1; i < tnbm->Count(); ++i) {
    TreeNode& node = *tnbm->NodeAt(i);
    const bool listed = std::find(lines.begin(), lines.end(), NodeLine(node)) != lines.end();
    tnbm->SetChecked(node, listed);
  }
}

void TFrmSelectBM::btntjClick() {
  int all = 0, categories = 0, departments = 0;
  ForEachNode(*tnbm, [&](TreeNode& node, int pos) {
    // Counting starts at display position 2, so the nodes at positions 0 and 1 are never counted.
    if (pos < 2 || !node.Checked()) return;
    ++all;
    // The total also counts ticked nodes that are neither categories nor departments, so it can
    // exceed the two counts added together.
    if (node.ImageIndex() == kNodeCategory) ++categories;
    if (node.ImageIndex() == kNodeDepartment) ++departments;
  });
  Ui().ShowMessage({Handle(),
                    "共选中" + std::to_string(all) + "个,\r\n其中分类" +
                        std::to_string(categories) + "个,具体部门" + std::to_string(departments) +
                        "个！",
                    "提示", MsgIcon::Information, MsgButtons::Ok});
}

}  // namespace zid
