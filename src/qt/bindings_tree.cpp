// The tree view: nodes with check boxes or radio buttons, images, lazily filled children.

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <unordered_map>

#include "platform/tree_view.h"
#include "qt/bindings.h"
#include "qt/icons.h"
#include "qt/menus.h"
#include "qt/style.h"

namespace zid {
namespace {

// These item data roles sit above Qt's built-in ones and carry each node's mark to the delegate.
constexpr int kCheckRole = Qt::UserRole + 1;    // CheckType of the node
constexpr int kCheckedRole = Qt::UserRole + 2;  // its mark
// The mark takes kMarkWidth plus 2 pixels, so 18 pixels, in front of the icon and text.
constexpr int kMarkWidth = 16;

// Draws the node's mark (check box or radio button) in front of its image and text.
class MarkDelegate : public QStyledItemDelegate {
 public:
  MarkDelegate(QObject* parent, int rowHeight)
      : QStyledItemDelegate(parent), rowHeight_(rowHeight) {}
  void SetRowHeight(int h) { rowHeight_ = h; }
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const auto check = static_cast<CheckType>(index.data(kCheckRole).toInt());
    // A node without a mark is painted as a plain item.
    if (check == CheckType::None) {
      QStyledItemDelegate::paint(p, option, index);
      return;
    }
    QStyleOptionButton mark;
    mark.rect = MarkRect(option.rect);
    mark.state = QStyle::State_Enabled |
                 (index.data(kCheckedRole).toBool() ? QStyle::State_On : QStyle::State_Off);
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawPrimitive(
        check == CheckType::Radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox,
        &mark, p, w);
    // The icon and text are painted in the rest of the cell, which starts 18 pixels to the right.
    QStyleOptionViewItem rest = option;
    rest.rect.setLeft(option.rect.left() + kMarkWidth + 2);
    QStyledItemDelegate::paint(p, rest, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // A nonzero stored check value widens the hint by 18 pixels. The height is the model row
    // height but never under 14, so an item height of 10 gives 14.
    if (index.data(kCheckRole).toInt() != 0) s.rwidth() += kMarkWidth + 2;
    s.setHeight(std::max(rowHeight_, 14));
    return s;
  }
  // This is static so that Filter hit-tests the same 13-by-13 box, centred vertically, that paint
  // draws.
  static QRect MarkRect(const QRect& cell) {
    return QRect(cell.left() + 1, cell.center().y() - 6, 13, 13);
  }

 private:
  int rowHeight_;
};

class TreeBinding : public Binding {
 public:
  TreeBinding(FormView& view, TreeView& tree, QWidget* parent)
      : Binding(view, tree, new QTreeWidget(parent)), tree_(tree) {
    auto* t = Widget();
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    t->setFocusPolicy(Qt::StrongFocus);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The column is as wide as the longest node text; a narrow panel scrolls sideways.
    t->header()->setStretchLastSection(false);
    t->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    t->setTextElideMode(Qt::ElideNone);
    t->setContextMenuPolicy(Qt::DefaultContextMenu);
    // The delegate is parented to the tree, which deletes it; delegate_ only points to it.
    delegate_ = new MarkDelegate(t, tree.ItemHeight());
    t->setItemDelegate(delegate_);
    view.Watch(t->viewport(), *this);
    // A full Refresh follows each expand and collapse, so any children the model fills in on
    // expanding appear.
    QObject::connect(t, &QTreeWidget::itemExpanded, &view, [this](QTreeWidgetItem* item) {
      if (view_.Syncing()) return;
      TreeNode* node = NodeOf(item);
      if (!node) return;
      view_.Act([&] { tree_.UserExpand(*node); });
      if (view_.Alive()) Refresh();
    });
    QObject::connect(t, &QTreeWidget::itemCollapsed, &view, [this](QTreeWidgetItem* item) {
      if (view_.Syncing()) return;
      TreeNode* node = NodeOf(item);
      if (!node) return;
      view_.Act([&] { tree_.UserCollapse(*node); });
      if (view_.Alive()) Refresh();
    });
    QObject::connect(t, &QTreeWidget::currentItemChanged, &view, [this](QTreeWidgetItem* item) {
      if (view_.Syncing()) return;
      TreeNode* node = NodeOf(item);
      if (!node) return;
      view_.Act([&] { tree_.UserSelect(*node); });
      if (view_.Alive()) SyncSelection();
    });
  }

  Filtered Filter(QObject* watched, QEvent* e) override {
    auto* t = Widget();
    // Only viewport events are handled here.
    if (watched != t->viewport()) return Filtered::Continue;
    if (e->type() == QEvent::MouseButtonPress) {
      auto* me = static_cast<QMouseEvent*>(e);
      QTreeWidgetItem* item = t->itemAt(me->position().toPoint());
      TreeNode* node = NodeOf(item);
      // A left press on the mark of a checkable node flips its check through the model. The press
      // is taken, so the tree does not also handle it.
      if (node && me->button() == Qt::LeftButton && node->Check() != CheckType::None &&
          MarkDelegate::MarkRect(t->visualItemRect(item)).contains(me->position().toPoint())) {
        const bool on = !node->Checked();
        view_.Act([&] { tree_.UserCheck(*node, on); });
        if (view_.Alive()) Refresh();
        return Filtered::Taken;
      }
      return Filtered::Continue;
    }
    if (e->type() == QEvent::ContextMenu) {
      auto* ce = static_cast<QContextMenuEvent*>(e);
      TreeNode* node = NodeOf(t->itemAt(ce->pos()));
      // A right click on empty space is taken without showing a menu.
      if (!node) return Filtered::Taken;
      PopupMenu* menu = nullptr;
      // The model may return no menu. Act may also end the view, so the menu is shown only when
      // one came back and the view is still alive.
      view_.Act([&] { menu = tree_.UserRightClick(*node); });
      if (menu && view_.Alive()) ShowPopupMenu(view_, *menu, ce->globalPos());
      return Filtered::Taken;
    }
    return Filtered::Continue;
  }

 protected:
  void Refresh() override {
    auto* t = Widget();
    FormView::SyncScope scope(view_);
    delegate_->SetRowHeight(tree_.ItemHeight());
    t->setRootIsDecorated(tree_.showRoot && tree_.showButtons);
    t->setIndentation(tree_.showButtons ? 16 : 8);
    // The scroll position is saved before clear(), which resets it, and restored after the
    // rebuild.
    const int scroll = t->verticalScrollBar()->value();
    t->clear();
    items_.clear();
    nodes_.clear();
    for (const auto& root : tree_.Roots()) t->addTopLevelItem(Build(*root));
    // Expansion is applied only after every item is in the tree, since setExpanded on an item
    // outside a tree widget does nothing. The itemExpanded signals this emits fall inside the
    // SyncScope and are ignored.
    for (auto& [node, item] : items_) item->setExpanded(node->Expanded());
    SyncSelection();
    t->verticalScrollBar()->setValue(scroll);
    QPalette p = t->palette();
    const QColor base = ToQColor(tree_.GetColor());
    if (base.isValid()) p.setColor(QPalette::Base, base);
    t->setPalette(p);
    t->setFrameShape(QFrame::NoFrame);
  }

 private:
  QTreeWidget* Widget() const { return static_cast<QTreeWidget*>(widget_); }
  TreeNode* NodeOf(QTreeWidgetItem* item) const {
    const auto it = nodes_.find(item);
    return it == nodes_.end() ? nullptr : it->second;
  }
  // Builds the subtree recursively and registers each pair in both maps. The child indicator
  // follows HasChildren, so a node whose children are not yet filled in still shows an expander.
  QTreeWidgetItem* Build(TreeNode& node) {
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setText(0, ToQString(node.Text()));
    item->setIcon(0, ImageIcon(tree_.Images(), node.ImageIndex()));
    item->setData(0, kCheckRole, static_cast<int>(node.Check()));
    item->setData(0, kCheckedRole, node.Checked());
    item->setChildIndicatorPolicy(node.HasChildren() ? QTreeWidgetItem::ShowIndicator
                                                     : QTreeWidgetItem::DontShowIndicator);
    items_[&node] = item;
    nodes_[item] = &node;
    for (int i = 0; i < node.Count(); ++i) item->addChild(Build(node.Item(i)));
    return item;
  }
  void SyncSelection() {
    FormView::SyncScope scope(view_);
    // A selected node that is missing from the map leaves no current item.
    const auto it = items_.find(tree_.Selected());
    Widget()->setCurrentItem(it == items_.end() ? nullptr : it->second);
  }

  TreeView& tree_;
  MarkDelegate* delegate_;
  // items_ and nodes_ mirror each other and are refilled on every Refresh. Their pointers hold
  // only until the next clear.
  std::unordered_map<TreeNode*, QTreeWidgetItem*> items_;
  std::unordered_map<QTreeWidgetItem*, TreeNode*> nodes_;
};

}  // namespace

std::unique_ptr<Binding> MakeTreeBinding(FormView& view, Control& control, QWidget* parent) {
  // Any kind other than "TreeView" gives nullptr.
  if (std::string_view(control.Kind()) != "TreeView") return nullptr;
  return std::make_unique<TreeBinding>(view, static_cast<TreeView&>(control), parent);
}

}  // namespace zid
