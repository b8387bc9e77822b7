/*
 * Keeps a tree of owned nodes (each parent holds its children in a vector of unique_ptr, the view
 * holds the roots) and reports every change through Changed. Changed either notifies the renderer
 * with the node's position, or, between BeginUpdate and EndUpdate, only notes that something
 * changed so that one notification follows at the end. Positions come from a depth-first walk over
 * all nodes, so AbsoluteIndex, NodeAt and Count each cost a full walk. User actions check CanAct
 * and run the plain operation under RunGuarded. Keyboard navigation works on the list of shown
 * nodes, those whose ancestors are all expanded.
 */
#include "platform/tree_view.h"

#include <algorithm>

#include "platform/keys.h"

namespace zid {
namespace {

// Calls f on every node in display order until it returns true; returns that node.
template <class F>
TreeNode* WalkNode(TreeNode& n, F& f) {
  // Pre-order: a node comes before its children, and children come in list order. Collapsed
  // subtrees are walked too, so positions count hidden nodes as well.
  if (f(n)) return &n;
  for (int i = 0; i < n.Count(); ++i) {
    if (TreeNode* hit = WalkNode(n.Item(i), f)) return hit;
  }
  return nullptr;
}

// The lambdas passed here capture their counters by reference, so a count carries on from one root
// to the next even though f is a copy.
template <class F>
TreeNode* WalkAll(const std::vector<std::unique_ptr<TreeNode>>& roots, F f) {
  for (const auto& r : roots) {
    if (TreeNode* hit = WalkNode(*r, f)) return hit;
  }
  return nullptr;
}

}  // namespace

// Each setter returns early on an unchanged value, so no notification is sent for it.
void TreeNode::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  tree_->Changed(this);
}

void TreeNode::SetImageIndex(int i) {
  if (i == imageIndex_) return;
  imageIndex_ = i;
  tree_->Changed(this);
}

void TreeNode::SetChildCheck(CheckType t) {
  if (t == childCheck_) return;
  childCheck_ = t;
  tree_->Changed(this);
}

// A node's mark type lives in its parent, so SetChildCheck changes what all its children show,
// while only the parent is passed to Changed.
CheckType TreeNode::Check() const {
  return parent_ ? parent_->childCheck_ : tree_->RootCheck();
}

// Costs a linear search through Index. With siblings A, B, C, B has index 1 and gets list[2],
// which is C; C reaches index 3, which equals the size, so it gets null.
TreeNode* TreeNode::NextSibling() const {
  const auto& list = parent_ ? parent_->children_ : tree_->roots_;
  const size_t i = static_cast<size_t>(Index()) + 1;
  return i < list.size() ? list[i].get() : nullptr;
}

int TreeNode::Index() const {
  const auto& list = parent_ ? parent_->children_ : tree_->roots_;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

int TreeNode::Level() const {
  int level = 0;
  for (const TreeNode* p = parent_; p; p = p->parent_) ++level;
  return level;
}

// pos is raised before the comparison, so the first root gives 0. With root A holding A1 and A2,
// followed by root B, B's position is 3.
int TreeNode::AbsoluteIndex() const {
  int pos = -1;
  WalkAll(tree_->roots_, [&](TreeNode& n) {
    ++pos;
    return &n == this;
  });
  return pos;
}

TreeView::TreeView(std::string name) : Control(std::move(name)) {}
TreeView::~TreeView() = default;

// A null node means the structure changed; it goes out with position -1.
void TreeView::Changed(TreeNode* node) {
  if (updating_ > 0) {
    changedWhileUpdating_ = true;
    return;
  }
  Notify(Prop::Nodes, node ? node->AbsoluteIndex() : -1);
}

// Nested BeginUpdate calls count up. Only the outermost EndUpdate sends a notification, and only
// if something changed meanwhile. Calls made when updating_ is already 0 do nothing.
void TreeView::EndUpdate() {
  if (updating_ > 0 && --updating_ == 0 && changedWhileUpdating_) {
    changedWhileUpdating_ = false;
    Notify(Prop::Nodes);
  }
}

TreeNode& TreeView::AddChild(TreeNode* parent, std::string text) {
  auto& list = parent ? parent->children_ : roots_;
  list.push_back(std::make_unique<TreeNode>(this, parent, std::move(text)));
  Changed(nullptr);
  return *list.back();
}

// Walks up from the selection; the selection is dropped when `subtree` is the selected node or one
// of its ancestors. This sends Prop::Current but does not run OnSelChange.
void TreeView::ForgetSelection(TreeNode& subtree) {
  if (!selected_) return;
  for (TreeNode* p = selected_; p; p = p->Parent()) {
    if (p == &subtree) {
      selected_ = nullptr;
      Notify(Prop::Current);
      return;
    }
  }
}

// ForgetSelection must run before erase_if: erasing frees the node and its descendants, and the
// Parent walk from selected_ would then go through freed nodes.
void TreeView::Delete(TreeNode& node) {
  ForgetSelection(node);
  auto& list = node.parent_ ? node.parent_->children_ : roots_;
  std::erase_if(list, [&](const auto& n) { return n.get() == &node; });
  Changed(nullptr);
}

void TreeView::DeleteChildren(TreeNode& node) {
  for (auto& c : node.children_) ForgetSelection(*c);
  node.children_.clear();
  Changed(nullptr);
}

void TreeView::Clear() {
  selected_ = nullptr;
  roots_.clear();
  Changed(nullptr);
}

int TreeView::Count() const {
  int n = 0;
  WalkAll(roots_, [&](TreeNode&) {
    ++n;
    return false;
  });
  return n;
}

// Returns null for a negative index and for any index at or past Count(), because the walk then
// ends without a hit.
TreeNode* TreeView::NodeAt(int absoluteIndex) const {
  if (absoluteIndex < 0) return nullptr;
  int pos = -1;
  return WalkAll(roots_, [&](TreeNode&) { return ++pos == absoluteIndex; });
}

// Two passes, so an exact match anywhere beats a code match. With nodes "01 Food" and then "01",
// FindNode("01") returns the second. A text without a blank has find return npos, so substr keeps
// the whole text.
TreeNode* TreeView::FindNode(std::string_view text) const {
  if (TreeNode* hit = WalkAll(roots_, [&](TreeNode& n) { return n.Text() == text; })) return hit;
  return WalkAll(roots_,
                 [&](TreeNode& n) { return n.Text().substr(0, n.Text().find(' ')) == text; });
}

void TreeView::SetSelected(TreeNode* node) {
  if (node == selected_) return;
  selected_ = node;
  Notify(Prop::Current, node ? node->AbsoluteIndex() : -1);
  if (OnSelChange) OnSelChange(*this, node);
}

// The order is: unchanged check, then OnChecking, then the new mark, then ticked radio siblings
// cleared (Changed only, no events), then OnChecked. Code may untick a radio node here; only
// UserCheck refuses that.
bool TreeView::SetChecked(TreeNode& node, bool checked) {
  if (node.checked_ == checked) return false;
  bool allow = true;
  if (OnChecking) OnChecking(*this, node, allow);
  if (!allow) return false;
  node.checked_ = checked;
  if (checked && node.Check() == CheckType::Radio) {
    const auto& siblings = node.parent_ ? node.parent_->children_ : roots_;
    for (const auto& s : siblings) {
      if (s.get() != &node && s->checked_) {
        s->checked_ = false;
        Changed(s.get());
      }
    }
  }
  Changed(&node);
  if (OnChecked) OnChecked(*this, node);
  return true;
}

// An open node returns true without asking OnExpanding. After Collapse, opening again asks it once
// more, which is where lazy children get added.
bool TreeView::Expand(TreeNode& node) {
  if (node.expanded_) return true;
  bool allow = true;
  if (OnExpanding) OnExpanding(*this, node, allow);
  if (!allow) return false;
  node.expanded_ = true;
  Changed(&node);
  return true;
}

void TreeView::Collapse(TreeNode& node) {
  if (!node.expanded_) return;
  node.expanded_ = false;
  Changed(&node);
}

bool TreeView::UserCheck(TreeNode& node, bool checked) {
  if (!CanAct() || node.Check() == CheckType::None) return false;
  if (!checked && node.Check() == CheckType::Radio) return false;
  bool changed = false;
  RunGuarded([&] { changed = SetChecked(node, checked); });
  return changed;
}

bool TreeView::UserExpand(TreeNode& node) {
  if (!CanAct()) return false;
  bool ok = false;
  RunGuarded([&] { ok = Expand(node); });
  return ok;
}

bool TreeView::UserCollapse(TreeNode& node) {
  if (!CanAct()) return false;
  return RunGuarded([&] { Collapse(node); });
}

// Selecting needs focus: an unfocused tree must first take it through UserFocus, or nothing
// happens.
bool TreeView::UserSelect(TreeNode& node) {
  if (!CanAct()) return false;
  if (!Focused() && !UserFocus()) return false;
  return RunGuarded([&] {
    SetSelected(&node);
    Click();
  });
}

PopupMenu* TreeView::UserRightClick(TreeNode& node) {
  if (!CanAct()) return nullptr;
  RunGuarded([&] {
    if (rightClickSelect_) SetSelected(&node);
    if (OnMouseDown) OnMouseDown(*this, MouseButton::Right, ssNone, 0, 0);
  });
  return GetPopupMenu();
}

// Uses an explicit stack. Roots and children are pushed last to first so they pop in order.
// Example: A (open, with A1 and A2) and B: the stack [B, A] yields A, then A1 and A2 are pushed
// and popped, then B.
std::vector<TreeNode*> TreeView::ShownNodes() const {
  std::vector<TreeNode*> out;
  std::vector<TreeNode*> pending;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) pending.push_back(it->get());
  while (!pending.empty()) {
    TreeNode* n = pending.back();
    pending.pop_back();
    out.push_back(n);
    if (!n->Expanded()) continue;
    for (int i = n->Count() - 1; i >= 0; --i) pending.push_back(&n->Item(i));
  }
  return out;
}

// Only the seven navigation keys are handled, and only without Ctrl or Alt. A handled key is
// zeroed at the end so it goes no further.
void TreeView::DefaultKeyDown(KeyCode& key, ShiftState shift) {
  const bool navigation = key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END ||
                          key == VK_LEFT || key == VK_RIGHT || key == VK_SPACE;
  if (!navigation || (shift & (ssCtrl | ssAlt))) return;
  TreeNode* node = selected_;
  // The keys go from the selected node as the user sees it: its parents open.
  std::vector<TreeNode*> closed;
  // Ancestors are collected innermost first and opened outermost first. OnExpanding may refuse
  // one, which leaves the node off the shown list.
  for (TreeNode* p = node ? node->Parent() : nullptr; p; p = p->Parent()) closed.push_back(p);
  for (auto it = closed.rbegin(); it != closed.rend(); ++it) Expand(**it);
  const auto select = [&](TreeNode* n) {
    if (n) SetSelected(n);
  };
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END: {
      const std::vector<TreeNode*> shown = ShownNodes();
      if (shown.empty()) break;
      const auto at = std::find(shown.begin(), shown.end(), node);
      // When the selection is not on view (nothing selected, or an ancestor stayed closed), Down
      // goes to the first shown node and Up to the last.
      if (key == VK_HOME || (at == shown.end() && key == VK_DOWN)) {
        select(shown.front());
      } else if (key == VK_END || at == shown.end()) {
        select(shown.back());
      } else if (key == VK_DOWN) {
        // Down on the last node and Up on the first select the same node again, which SetSelected
        // ignores.
        select(at + 1 == shown.end() ? *at : *(at + 1));
      } else {
        select(at == shown.begin() ? *at : *(at - 1));
      }
      break;
    }
    case VK_RIGHT:
      // A lazy node counts as having children, so Right opens it and lets OnExpanding fill it.
      if (!node || !node->HasChildren()) break;
      if (!node->Expanded()) {
        Expand(*node);
      } else {
        select(node->FirstChild());
      }
      break;
    case VK_LEFT:
      if (!node) break;
      if (node->Expanded()) {
        Collapse(*node);
      } else {
        select(node->Parent());
      }
      break;
    // A ticked radio node is left as is, as UserCheck does. Space skips CanAct and RunGuarded.
    case VK_SPACE:
      if (node && node->Check() != CheckType::None &&
          !(node->Checked() && node->Check() == CheckType::Radio)) {
        SetChecked(*node, !node->Checked());
      }
      break;
    default: return;
  }
  key = 0;
}

}  // namespace zid
