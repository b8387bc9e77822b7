// Tab controls, notebooks, list views and check-list boxes.

#include <QEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QTabBar>
#include <QTreeWidget>

#include "platform/lists.h"
#include "platform/tabs.h"
#include "qt/bindings.h"
#include "qt/style.h"

namespace zid {
namespace {

// A strip of tabs at the top or bottom; the controls the window swaps fill the rest.
class TabControlBinding : public Binding {
 public:
  // The container is a plain QWidget. bar_ is parented to widget_, which the base constructor has
  // already set. The bar never takes keyboard focus.
  TabControlBinding(FormView& view, TabControl& tabs, QWidget* parent)
      : Binding(view, tabs, new QWidget(parent)), tabs_(tabs), bar_(new QTabBar(widget_)) {
    bar_->setDrawBase(true);
    bar_->setExpanding(false);
    bar_->setFocusPolicy(Qt::NoFocus);
    view.Watch(bar_, *this);
    // Tab changes that Refresh makes itself come in while the view is syncing, and are ignored.
    QObject::connect(bar_, &QTabBar::currentChanged, &view, [this](int index) {
      if (view_.Syncing()) return;
      view_.Act([&] { tabs_.UserSelectTab(index); });
      if (view_.Alive()) SyncAll();  // a refused change goes back
    });
  }
  // The area left for docked controls is the container minus the bar's height on its side. For a
  // 200-pixel-high container with a 24-pixel bar on top, that is y 24 to 199.
  QRect DockArea() const override {
    QRect r = widget_->rect();
    const int h = bar_->sizeHint().height();
    return tabs_.GetTabPosition() == TabPosition::Top ? r.adjusted(0, h, 0, 0)
                                                      : r.adjusted(0, 0, 0, -h);
  }

 protected:
  void Refresh() override {
    const bool bottom = tabs_.GetTabPosition() == TabPosition::Bottom;
    bar_->setShape(bottom ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
    // Tabs are reconciled in place rather than rebuilt. Surplus tabs are removed from the end,
    // existing ones are renamed, and missing ones are appended. With 5 tabs shown and 3 in the
    // model, tabs 4 and 3 go and tabs 0 to 2 take the new captions.
    while (bar_->count() > static_cast<int>(tabs_.Tabs().size()))
      bar_->removeTab(bar_->count() - 1);
    for (size_t i = 0; i < tabs_.Tabs().size(); ++i) {
      const QString text = PlainCaption(tabs_.Tabs()[i]);
      if (static_cast<int>(i) < bar_->count()) {
        bar_->setTabText(static_cast<int>(i), text);
      } else {
        bar_->addTab(text);
      }
    }
    bar_->setCurrentIndex(tabs_.TabIndex());
    bar_->setFont(widget_->font());
    // Placing the bar after the tabs change picks up any new height from sizeHint.
    PlaceBar();
    ApplyBackground();
  }
  Filtered Filter(QObject* watched, QEvent* e) override {
    // When the container is resized, the bar is placed again so it keeps the full width and stays
    // on its edge.
    if (watched == widget_ && e->type() == QEvent::Resize) PlaceBar();
    return Filtered::Continue;
  }

 private:
  void PlaceBar() {
    const bool bottom = tabs_.GetTabPosition() == TabPosition::Bottom;
    const int h = bar_->sizeHint().height();
    // The bar sits at y 0, or at height minus h at the bottom. raise keeps it above the controls
    // docked in the same container.
    bar_->setGeometry(0, bottom ? widget_->height() - h : 0, widget_->width(), h);
    bar_->raise();
  }

 public:
 private:
  TabControl& tabs_;
  QTabBar* bar_;
};

class NotebookBinding : public Binding {
 public:
  NotebookBinding(FormView& view, Control& model, QWidget* parent)
      : Binding(view, model, new QWidget(parent)) {}

 protected:
  // A notebook is a bare container; only its background follows the model.
  void Refresh() override { ApplyBackground(); }
};

// Report lists show columns; the other styles show the captions only.
class ListViewBinding : public Binding {
 public:
  ListViewBinding(FormView& view, ListView& list, QWidget* parent)
      : Binding(view, list, new QTreeWidget(parent)), list_(list) {
    auto* t = Tree();
    // Items are flat top-level rows, so no root decoration is drawn.
    t->setRootIsDecorated(false);
    t->setUniformRowHeights(true);
    t->setFocusPolicy(Qt::StrongFocus);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.Watch(t->viewport(), *this);
    // A null item maps to index -1. SyncSelection afterwards shows the selection the model kept.
    QObject::connect(t, &QTreeWidget::currentItemChanged, &view, [this](QTreeWidgetItem* item) {
      if (view_.Syncing()) return;
      const int index = item ? Tree()->indexOfTopLevelItem(item) : -1;
      view_.Act([&] { list_.UserSelect(index); });
      if (view_.Alive()) SyncSelection();
    });
  }

 protected:
  void Refresh() override {
    auto* t = Tree();
    // The scope covers the whole rebuild, so the signals that clear, add and setCurrentItem emit
    // are ignored by the handler above.
    FormView::SyncScope scope(view_);
    const bool report = list_.Style() == ViewStyle::Report;
    // Report style shows at least one column even when the model has none. Every other style shows
    // a single column of captions.
    const int columns = report ? std::max<int>(1, static_cast<int>(list_.Columns().size())) : 1;
    t->setColumnCount(columns);
    t->setHeaderHidden(!report);
    if (report) {
      QStringList headers;
      for (size_t i = 0; i < list_.Columns().size(); ++i) {
        headers << ToQString(list_.Columns()[i].caption);
        t->setColumnWidth(static_cast<int>(i), list_.Columns()[i].width);
      }
      t->setHeaderLabels(headers);
    }
    t->setSelectionBehavior(list_.RowSelect() ? QAbstractItemView::SelectRows
                                              : QAbstractItemView::SelectItems);
    // Items are rebuilt from scratch on every refresh.
    t->clear();
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < list_.Count(); ++i) {
      auto* item = new QTreeWidgetItem;
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      for (int c = 0; c < columns; ++c) item->setText(c, ToQString(list_.CellText(i, c)));
      // Qt shows a check box only for items given a check state, so lists without checkboxes show
      // none.
      if (list_.Checkboxes()) {
        item->setCheckState(
            0, list_.Items()[static_cast<size_t>(i)].checked ? Qt::Checked : Qt::Unchecked);
      }
      items << item;
    }
    t->addTopLevelItems(items);
    SyncSelection();
    SetBase();
  }

 private:
  QTreeWidget* Tree() const { return static_cast<QTreeWidget*>(widget_); }
  void SyncSelection() {
    FormView::SyncScope scope(view_);
    // topLevelItem gives null for an index out of range, including -1, and then the selection is
    // cleared.
    QTreeWidgetItem* item = Tree()->topLevelItem(list_.ItemIndex());
    Tree()->setCurrentItem(item);
    if (!item) Tree()->clearSelection();
  }
  void SetBase() {
    QPalette p = widget_->palette();
    const QColor base = ToQColor(list_.GetColor());
    if (base.isValid()) p.setColor(QPalette::Base, base);
    widget_->setPalette(p);
  }
  ListView& list_;
};

class CheckListBinding : public Binding {
 public:
  CheckListBinding(FormView& view, CheckListBox& list, QWidget* parent)
      : Binding(view, list, new QListWidget(parent)), list_(list) {
    auto* w = static_cast<QListWidget*>(widget_);
    w->setFocusPolicy(Qt::StrongFocus);
    view.Watch(w->viewport(), *this);
    // itemChanged also fires for text and flag changes, but those changes are made in Refresh
    // under SyncScope and are dropped. Refresh after Act shows what the model kept, so a refused
    // check springs back.
    QObject::connect(w, &QListWidget::itemChanged, &view, [this, w](QListWidgetItem* item) {
      if (view_.Syncing()) return;
      const int index = w->row(item);
      const bool on = item->checkState() == Qt::Checked;
      view_.Act([&] { list_.UserSetChecked(index, on); });
      if (view_.Alive()) Refresh();  // what the model kept
    });
  }

 protected:
  void Refresh() override {
    auto* w = static_cast<QListWidget*>(widget_);
    FormView::SyncScope scope(view_);
    // Items are recreated only when the count differs. Every item's text, flags and check state
    // are still rewritten below.
    if (w->count() != list_.Count()) {
      w->clear();
      for (int i = 0; i < list_.Count(); ++i) w->addItem(new QListWidgetItem);
    }
    for (int i = 0; i < list_.Count(); ++i) {
      QListWidgetItem* item = w->item(i);
      item->setText(ToQString(list_.ItemText(i)));
      // ItemIsUserCheckable lets a click toggle the box, which emits itemChanged.
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setCheckState(list_.Checked(i) ? Qt::Checked : Qt::Unchecked);
    }
    w->setCurrentRow(list_.ItemIndex());
    QPalette p = w->palette();
    const QColor base = ToQColor(list_.GetColor());
    if (base.isValid()) p.setColor(QPalette::Base, base);
    w->setPalette(p);
    w->setFrameShape(list_.Flat() ? QFrame::NoFrame : QFrame::StyledPanel);
  }

 private:
  CheckListBox& list_;
};

}  // namespace

std::unique_ptr<Binding> MakeListBinding(FormView& view, Control& control, QWidget* parent) {
  const std::string_view kind = control.Kind();
  if (kind == "TabControl") {
    return std::make_unique<TabControlBinding>(view, static_cast<TabControl&>(control), parent);
  }
  // Notebook needs no model class of its own and binds to the plain Control.
  if (kind == "Notebook") return std::make_unique<NotebookBinding>(view, control, parent);
  if (kind == "ListView") {
    return std::make_unique<ListViewBinding>(view, static_cast<ListView&>(control), parent);
  }
  if (kind == "CheckListBox") {
    return std::make_unique<CheckListBinding>(view, static_cast<CheckListBox&>(control), parent);
  }
  return nullptr;
}

}  // namespace zid
