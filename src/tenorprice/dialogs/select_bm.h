#pragma once
// TFrmSelectBM: the department selection dialog. Its tree lists the operator's pricing
// departments under their categories; one top-level category is ticked at a time, and the
// ticks below it choose the departments of the goods entered next.

#include <string>

#include "platform/basic_controls.h"
#include "platform/buttons.h"
#include "platform/file_dialogs.h"
#include "platform/form.h"
#include "platform/menus.h"
#include "platform/tree_view.h"

namespace zid {

// Image indexes of the tree's nodes; the image index is read back as the department kind.
inline constexpr int kNodeCategory = 0, kNodeDepartment = 1, kNodeOther = 2, kNodeRoot = 3;
inline constexpr const char* kOtherNodeText = "其它";
inline constexpr const char* kRootNodeText = "所有部门及分类";

class TFrmSelectBM : public Form {
 public:
  explicit TFrmSelectBM(Form* owner);

  Label* Label1;
  TreeView* tnbm;
  Panel* Panel1;
  Button *btncancel, *btnok, *btntj, *btnsave, *btnget;
  PopupMenu* PopupMenu1;
  MenuItem *N1, *N2;
  SaveDialog* SaveDialog1;
  OpenDialog* OpenDialog1;

  // The code of a node: the text before its first blank (the whole text when none).
  static std::string NodeCode(const TreeNode& node);
  // The top-level category a node belongs to (itself for one); null for the root.
  static TreeNode* TopLevelOf(TreeNode& node);
  static bool IsOtherNode(const TreeNode& node);

  void tnbmChecking(TreeNode& node, bool& allow);
  void tnbmChecked(TreeNode& node);
  void N1Click();
  void N2Click();
  void btngetClick();
  void btnsaveClick();
  void btntjClick();

 private:
  void TickChildren(bool on);
};

}  // namespace zid
