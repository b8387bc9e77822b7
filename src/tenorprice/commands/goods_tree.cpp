// The goods tree of the right-hand panel: the top goods categories at creation, each
// category's children when it is first opened, and the selected node entering the bill.

#include "common/coor_error.h"
#include "common/coor_gateway.h"
#include "common/recordset_from_data.h"
#include "common/text_helpers.h"
#include "protocol/sql_text.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/tenor_price.h"

namespace zid {
namespace {

constexpr const char* kPlaceholder = " ";

// Adds one node per record; a category gets a placeholder child until it is opened.
bool AddGoodsNodes(TreeView& tree, TreeNode* parent, const std::string& sql, TFrmBase& owner) {
  Variant reply;
  if (!OpenRecordset(*owner.Context().coordinator, sql, reply)) {
    ShowCoorError(owner.Handle(), reply, "获取商品或其分类时出错！");
    return false;
  }
  const ComPtr<Recordset> rs = RecordsetFromData(reply);
  tree.BeginUpdate();
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    TreeNode& node =
        tree.AddChild(parent, rs->Value("f_spbm").AsText() + " " + rs->Value("f_spmc").AsText());
    const int leaf = static_cast<int>(rs->Value("f_mj").AsInt());
    node.SetImageIndex(leaf);
    if (leaf == 0) tree.AddChild(&node, kPlaceholder);
  }
  tree.EndUpdate();
  return true;
}

}  // namespace

void TFrmTenorPrice::BuildGoodsTree() {
  tv_goods->Clear();
  TreeNode& root = tv_goods->AddChild(nullptr, "所有商品");
  root.SetImageIndex(2);
  AddGoodsNodes(*tv_goods, &root,
                "select f_spbm,f_spmc,f_mj,f_jb from tbspda where f_jb=1 order by f_spbm", *this);
}

void TFrmTenorPrice::tv_goodsExpanding(TreeNode& node, bool& /*allow*/) {
  TreeNode* first = node.FirstChild();
  if (!first || first->Text() != kPlaceholder) return;
  tv_goods->Delete(*first);
  const std::string code = node.Parent() ? CodeBeforeSpace(node.Text()) : std::string();
  AddGoodsNodes(
      *tv_goods, &node,
      "select f_spbm,f_spmc,f_mj,f_jb from tbspda where f_jb=" + std::to_string(node.Level() + 1) +
          " and f_spbm like " + SqlQuoted(code + "%") + "  order by f_spbm",
      *this);
}

// The current line is checked and left for the entry row first; a category node enters a
// category line.
void TFrmTenorPrice::N7Click() {
  const TreeNode* node = tv_goods->Selected();
  if (!node || !node->Parent()) return;
  const std::string code = CodeBeforeSpace(node->Text());
  if (!acg_sp->Cell(sp::kLineNo, acg_sp->Row()).empty()) {
    if (!CheckGoodsLine(acg_sp->Row()) || !acg_sp->SetRow(EntryRow())) return;
  }
  acg_sp->SetFocus();
  acg_sp->SetCol(sp::kCode);
  EnterGoods(EntryRow(), code);
}

void TFrmTenorPrice::tv_goodsKeyDown(KeyCode& key, ShiftState /*shift*/) {
  if (key != VK_RETURN) return;
  key = 0;
  TreeNode* node = tv_goods->Selected();
  if (!node || !node->Parent()) return;
  if (node->ImageIndex() == 1) {
    tv_goodsDblClick();
  } else {
    tv_goods->Expand(*node);
  }
}

// Only while the menu command may run: a bill outside the operator's range takes no goods.
void TFrmTenorPrice::tv_goodsDblClick() {
  const TreeNode* node = tv_goods->Selected();
  if (!node || node->ImageIndex() != 1 || !N7->Enabled() || !N7->Visible()) return;
  N7Click();
}

}  // namespace zid
