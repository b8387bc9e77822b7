#pragma once
// Tree view with check boxes, radio groups, images and lazily filled children.
//
// Every node says what its children show (ChildCheck: none, check boxes or radio
// buttons); the tree's RootCheck says it for the top nodes. Every change of a mark, by
// the user or by code, asks OnChecking (which may refuse it) and then runs OnChecked;
// ticking a radio node unticks its ticked siblings (without events of their own).
// A node marked HasChildren without children is filled by OnExpanding when opened.
// Positions (AbsoluteIndex, NodeAt) count nodes in display order from the first root.
//
// Keys: Up and Down move the selection over the nodes on view, Home and End to the first
// and last; Right opens the selected node (or goes to its first child when open), Left
// closes it (or goes to its parent); Space ticks or unticks it under OnChecking.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/control.h"

namespace zid {

class ImageList;
class TreeView;

enum class CheckType { None, CheckBox, Radio };

class TreeNode {
 public:
  TreeNode(TreeView* tree, TreeNode* parent, std::string text)
      : tree_(tree), parent_(parent), text_(std::move(text)) {}
  TreeNode(const TreeNode&) = delete;
  TreeNode& operator=(const TreeNode&) = delete;

  TreeView& Tree() const { return *tree_; }
  TreeNode* Parent() const { return parent_; }
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int i);
  bool Checked() const { return checked_; }
  // What this node's children show.
  CheckType ChildCheck() const { return childCheck_; }
  void SetChildCheck(CheckType t);
  // What this node itself shows (its parent's ChildCheck, or the tree's RootCheck).
  CheckType Check() const;
  long long Data() const { return data_; }
  void SetData(long long d) { data_ = d; }

  int Count() const { return static_cast<int>(children_.size()); }
  TreeNode& Item(int i) const { return *children_.at(static_cast<size_t>(i)); }
  TreeNode* FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
  TreeNode* NextSibling() const;
  int Index() const;  // among its siblings
  int Level() const;  // 0 for a top node
  int AbsoluteIndex() const;
  bool HasChildren() const { return !children_.empty() || lazyChildren_; }
  void SetHasChildren(bool v) { lazyChildren_ = v; }
  bool Expanded() const { return expanded_; }

 private:
  friend class TreeView;
  TreeView* tree_;
  TreeNode* parent_;
  std::string text_;
  int imageIndex_ = -1;
  bool checked_ = false;
  CheckType childCheck_ = CheckType::None;
  long long data_ = 0;
  bool lazyChildren_ = false;
  bool expanded_ = false;
  std::vector<std::unique_ptr<TreeNode>> children_;
};

class TreeView : public Control {
 public:
  explicit TreeView(std::string name);
  ~TreeView() override;
  const char* Kind() const override { return "TreeView"; }
  bool CanFocus() const override { return true; }

  // Structure.
  TreeNode& AddChild(TreeNode* parent, std::string text);  // parent null: a top node
  void Delete(TreeNode& node);
  void DeleteChildren(TreeNode& node);
  void Clear();
  void BeginUpdate() { ++updating_; }
  void EndUpdate();
  int Count() const;  // all nodes
  TreeNode* NodeAt(int absoluteIndex) const;
  const std::vector<std::unique_ptr<TreeNode>>& Roots() const { return roots_; }
  // First node in display order whose text is `text`, or whose code (the text before its
  // first blank) is `text`.
  TreeNode* FindNode(std::string_view text) const;

  CheckType RootCheck() const { return rootCheck_; }
  void SetRootCheck(CheckType t) { rootCheck_ = t; }
  ImageList* Images() const { return images_; }
  void SetImages(ImageList* l) { images_ = l; }
  bool RightClickSelect() const { return rightClickSelect_; }
  void SetRightClickSelect(bool v) { rightClickSelect_ = v; }
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int h) { Assign(itemHeight_, h, Prop::Style); }
  // Drawing options a renderer follows.
  bool showLines = true, showButtons = true, showRoot = true, hideSelection = true;

  TreeNode* Selected() const { return selected_; }
  void SetSelected(TreeNode* node);

  // Changes a mark under OnChecking/OnChecked; false when refused or unchanged.
  bool SetChecked(TreeNode& node, bool checked);
  // Opens a node (OnExpanding may refuse, and fills lazy children).
  bool Expand(TreeNode& node);
  void Collapse(TreeNode& node);

  std::function<void(TreeView&, TreeNode&, bool& allow)> OnChecking;
  std::function<void(TreeView&, TreeNode&)> OnChecked;
  std::function<void(TreeView&, TreeNode&, bool& allow)> OnExpanding;
  std::function<void(TreeView&, TreeNode*)> OnSelChange;

  // User actions. Radio nodes cannot be unticked by the user.
  virtual bool UserCheck(TreeNode& node, bool checked);
  virtual bool UserExpand(TreeNode& node);
  virtual bool UserCollapse(TreeNode& node);
  virtual bool UserSelect(TreeNode& node);
  // Right click on a node: selects it when RightClickSelect is on, runs OnMouseDown, and
  // returns the pop-up menu to show (or null).
  virtual PopupMenu* UserRightClick(TreeNode& node);

 protected:
  void DefaultKeyDown(KeyCode& key, ShiftState shift) override;

 private:
  // The nodes on view (every ancestor open), in display order.
  std::vector<TreeNode*> ShownNodes() const;
  friend class TreeNode;
  void Changed(TreeNode* node);
  void ForgetSelection(TreeNode& subtree);
  std::vector<std::unique_ptr<TreeNode>> roots_;
  TreeNode* selected_ = nullptr;
  CheckType rootCheck_ = CheckType::None;
  ImageList* images_ = nullptr;
  bool rightClickSelect_ = false;
  int itemHeight_ = 16;
  int updating_ = 0;
  bool changedWhileUpdating_ = false;
};

}  // namespace zid
