// The department tree of the selection dialog, the window's department set and the
// department command.

#include <algorithm>
#include <unordered_map>

#include "common/coor_error.h"
#include "common/coor_gateway.h"
#include "tenorprice/dialogs/select_bm.h"
#include "tenorprice/tenor_price.h"

namespace zid {
namespace {

std::unordered_map<const TreeNode*, int> Positions(const TreeView& tree) {
  std::unordered_map<const TreeNode*, int> pos;
  for (int i = 0, n = tree.Count(); i < n; ++i) pos[tree.NodeAt(i)] = i;
  return pos;
}

TreeNode* Root(const TreeView& tree) {
  return tree.Roots().empty() ? nullptr : tree.Roots().front().get();
}

// A child of `parent` whose code is `code`, or null.
TreeNode* ChildWithCode(TreeNode& parent, const std::string& code) {
  for (int i = 0; i < parent.Count(); ++i) {
    if (TFrmSelectBM::NodeCode(parent.Item(i)) == code) return &parent.Item(i);
  }
  return nullptr;
}

TreeNode& AddNode(TreeView& tree, TreeNode* parent, std::string text, int image) {
  TreeNode& n = tree.AddChild(parent, std::move(text));
  n.SetImageIndex(image);
  return n;
}

// The rows of the server's department packet (bill::DeptTreeFields).
struct DeptRows {
  explicit DeptRows(const DataPacket& packet)
      : p(packet),
        qt(p.FieldIndex("f_qt")),
        category(p.FieldIndex("f_bmflbm")),
        categoryName(p.FieldIndex("f_bmflmc")),
        level(p.FieldIndex("f_jb")),
        leaf(p.FieldIndex("f_mj")),
        kind(p.FieldIndex("f_bmlx")),
        dept(p.FieldIndex("f_bmbm")),
        deptName(p.FieldIndex("f_bmmc")) {}
  std::string DeptText(size_t r) const { return p.AsText(r, dept) + " " + p.AsText(r, deptName); }
  int Kind(size_t r) const { return static_cast<int>(p.Value(r, kind).AsInt()); }

  const DataPacket& p;
  const int qt, category, categoryName, level, leaf, kind, dept, deptName;
};

// The categories under the root, each category's first row opening it and its further rows
// adding one department each. Returns the leaf categories, which the default set names.
std::vector<const TreeNode*> AddCategories(TreeView& tree, TreeNode& root, const DeptRows& d) {
  const DataPacket& p = d.p;
  std::vector<const TreeNode*> leaves;
  std::vector<TreeNode*> latest = {&root};  // the latest category node per level
  TreeNode* current = nullptr;
  std::string previous;
  for (size_t r = 0; r < p.RowCount(); ++r) {
    if (p.AsText(r, d.qt) != "0") continue;
    const std::string code = p.AsText(r, d.category);
    if (current && code == previous) {
      AddNode(tree, current, d.DeptText(r), d.Kind(r));
      current->SetChildCheck(CheckType::CheckBox);
      continue;
    }
    const int level = std::max<int>(1, static_cast<int>(p.Value(r, d.level).AsInt()));
    TreeNode* parent =
        latest[static_cast<size_t>(std::min<int>(level, static_cast<int>(latest.size())) - 1)];
    TreeNode& node = AddNode(tree, parent, code + " " + p.AsText(r, d.categoryName), d.Kind(r));
    latest.resize(static_cast<size_t>(level) + 1, nullptr);
    latest[static_cast<size_t>(level)] = &node;
    const bool leaf = p.AsText(r, d.leaf) == "1";
    if (leaf && level > 1) parent->SetChildCheck(CheckType::CheckBox);
    if (leaf) leaves.push_back(&node);
    current = &node;
    previous = code;
  }
  return leaves;
}

// Departments held directly by a top-level category go under its "其它" node.
void AddOtherGroups(TreeView& tree, TreeNode& root, const DeptRows& d) {
  for (int i = 0; i < root.Count(); ++i) {
    TreeNode& top = root.Item(i);
    const std::string topCode = TFrmSelectBM::NodeCode(top);
    TreeNode* other = nullptr;
    for (size_t r = 0; r < d.p.RowCount(); ++r) {
      if (d.p.AsText(r, d.qt) != "1" || d.p.AsText(r, d.category) != topCode) continue;
      if (!other) {
        other = &AddNode(tree, &top, kOtherNodeText, kNodeOther);
        other->SetChildCheck(CheckType::CheckBox);
      }
      AddNode(tree, other, d.DeptText(r), kNodeDepartment);
    }
  }
}

// The default set: the first top-level category, then the leaf categories. It names nodes
// by position, so it is taken once the tree is complete.
std::vector<int> DefaultSet(const TreeView& tree, const TreeNode& root,
                            const std::vector<const TreeNode*>& leaves) {
  if (root.Count() == 0) return {};
  const auto pos = Positions(tree);
  std::vector<int> set{pos.at(&root.Item(0))};
  for (const TreeNode* n : leaves) {
    const int at = pos.at(n);
    if (std::find(set.begin(), set.end(), at) == set.end()) set.push_back(at);
  }
  return set;
}

}  // namespace

void TFrmTenorPrice::BuildDepartmentTree() {
  TreeView& tree = *selectBM_->tnbm;
  state_.chosenDepts.clear();
  tree.BeginUpdate();
  tree.Clear();
  if (state_.storePricing) {
    BuildStoreDepartmentTree(tree);
    tree.EndUpdate();
    return;
  }
  Variant reply(DepartmentsRequest{Context().operatorCode}.Text());
  if (!CallProc(*Context().coordinator, CallProcCode::PricingDepartments, reply)) {
    tree.EndUpdate();
    ShowCoorError(Handle(), reply, "获取定价部门分类时出错！");
    return;
  }
  const PacketPtr rows = reply.IsPacket() ? reply.Packet() : nullptr;
  if (!rows || rows->RowCount() == 0) {
    tree.EndUpdate();
    Inform("没有您分管的定价部门，请先在“职员权限模块”中加入，才能进行定价！");
    state_.closeOnShow = true;
    return;
  }
  const DeptRows d(*rows);
  TreeNode& root = AddNode(tree, nullptr, kRootNodeText, kNodeRoot);
  root.SetChildCheck(CheckType::Radio);
  const auto leaves = AddCategories(tree, root, d);
  AddOtherGroups(tree, root, d);
  if (root.Count() > 0) tree.SetChecked(root.Item(0), true);
  tree.EndUpdate();
  state_.chosenDepts = DefaultSet(tree, root, leaves);
}

// A store prices for its own department only: one virtual category holds it.
void TFrmTenorPrice::BuildStoreDepartmentTree(TreeView& tree) {
  TreeNode& root = AddNode(tree, nullptr, kRootNodeText, kNodeRoot);
  root.SetChildCheck(CheckType::Radio);
  TreeNode& category = AddNode(tree, &root, "1111 虚拟部门分类", kNodeCategory);
  category.SetChildCheck(CheckType::CheckBox);
  TreeNode& other = AddNode(tree, &category, kOtherNodeText, kNodeOther);
  other.SetChildCheck(CheckType::CheckBox);
  TreeNode& own =
      AddNode(tree, &other, state_.params.dybm + " " + state_.storeDeptName, kNodeDepartment);
  tree.SetChecked(category, true);
  tree.SetChecked(own, true);
  state_.chosenDepts = {1, 3};
}

bool TFrmTenorPrice::FixedDepartmentSelection() {
  TreeView& tree = *selectBM_->tnbm;
  TreeNode* root = Root(tree);
  TreeNode* top = root ? ChildWithCode(*root, "99") : nullptr;
  if (!top) {
    Inform("请先到定价部门分类中添加第一级为99，\r\n第二级为999的定价部门分类");
    state_.closeOnShow = true;
    return false;
  }
  tree.SetChecked(*top, true);
  TreeNode* child = ChildWithCode(*top, "99999");
  if (!child) {
    Inform("请先到定价部门分类中添加第二级为999的定价部门分类");
    state_.closeOnShow = true;
    return false;
  }
  tree.SetChecked(*child, true);
  CollectCheckedDepartments(state_.chosenDepts);
  return true;
}

void TFrmTenorPrice::CollectCheckedDepartments(std::vector<int>& set) const {
  set.clear();
  const TreeView& tree = *selectBM_->tnbm;
  const TreeNode* root = Root(tree);
  if (!root) return;
  const TreeNode* top = nullptr;
  for (int i = 0; i < root->Count() && !top; ++i) {
    if (root->Item(i).Checked()) top = &root->Item(i);
  }
  if (!top) return;
  const auto pos = Positions(tree);
  set.push_back(pos.at(top));
  const auto walk = [&](auto& self, const TreeNode& n) -> void {
    for (int k = 0; k < n.Count(); ++k) {
      if (n.Item(k).Checked()) set.push_back(pos.at(&n.Item(k)));
      self(self, n.Item(k));
    }
  };
  walk(walk, *top);
}

void TFrmTenorPrice::btnbmClick() {
  TFrmSelectBM& dialog = *selectBM_;
  TreeView& tree = *dialog.tnbm;
  TreeNode* root = Root(tree);
  if (!root || root->Count() == 0) return;  // nothing to choose from
  dialog.Label1->SetCaption("  部门选择");
  for (int i = 0, n = tree.Count(); i < n; ++i) {
    TreeNode& node = *tree.NodeAt(i);
    if (node.Level() >= 2) tree.SetChecked(node, false);
  }
  tree.SetChecked(root->Item(0), true);
  // Entry 0 is the set's top-level category; a later entry that is a top-level category (a
  // leaf one of the default set) would switch the radio and lose the rest of the set.
  for (size_t i = 0; i < state_.chosenDepts.size(); ++i) {
    TreeNode* node = tree.NodeAt(state_.chosenDepts[i]);
    if (node && (i == 0 || node->Level() != 1)) tree.SetChecked(*node, true);
  }
  if (dialog.ShowModal() == mrOk) CollectCheckedDepartments(state_.chosenDepts);
}

}  // namespace zid
