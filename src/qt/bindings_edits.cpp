// Edits, memos, combo boxes and date pickers. Typing reaches the model as the user's keys
// and characters (input-method text included); the widget only shows the model's text.

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/edits.h"
#include "qt/bindings.h"
#include "qt/style.h"

namespace zid {
namespace {

// An unset border colour gives an empty style sheet, so the flat control draws no border at all.
// Otherwise it gives a one-pixel solid rule in that colour, scoped to the given type selector,
// such as "QLineEdit { border: 1px solid #RRGGBB; }".
QString FlatBorderCss(const char* widget, Color border) {
  if (!IsSet(border)) return {};
  return QString("%1 { border: 1px solid %2; }").arg(widget, ToQColor(border).name());
}

// Works on a copy of the palette and writes it back whole. Base changes only when the colour
// resolved from the model colour and ownBase is valid; otherwise the widget keeps its current
// base. Text always takes the model font colour, with black as the fallback.
void SetColours(QWidget& w, const Control& model, const QColor& ownBase) {
  QPalette p = w.palette();
  const QColor base = ToQColor(model.GetColor(), ownBase);
  if (base.isValid()) p.setColor(QPalette::Base, base);
  p.setColor(QPalette::Text, ToQColor(model.GetFont().color, Qt::black));
  w.setPalette(p);
}

class EditBinding : public Binding {
 public:
  // Binding receives the new line edit and keeps it as widget_. Turning off the context menu,
  // dragging and drops leaves keys as the only way to change the text, and those keys go to the
  // model. StrongFocus lets both Tab and a click give it focus.
  EditBinding(FormView& view, Edit& edit, QWidget* parent)
      : Binding(view, edit, new QLineEdit(parent)), edit_(edit) {
    auto* e = static_cast<QLineEdit*>(widget_);
    e->setContextMenuPolicy(Qt::NoContextMenu);  // no pasting around the model
    e->setDragEnabled(false);
    e->setAcceptDrops(false);
    e->setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void Refresh() override {
    auto* e = static_cast<QLineEdit*>(widget_);
    const QString text = ToQString(edit_.Text());
    // The text is rewritten only when it differs, because setText resets the cursor and selection.
    // After a real change, the cursor goes to the end without selecting anything.
    if (e->text() != text) {
      e->setText(text);
      e->end(false);
    }
    // The selection is restored from the model after the text, since a setText above would have
    // dropped it.
    if (edit_.AllSelected()) e->selectAll();
    // Any nonzero password character switches to Qt's password echo; the widget does not use the
    // character itself.
    e->setEchoMode(edit_.PasswordChar() ? QLineEdit::Password : QLineEdit::Normal);
    SetColours(*e, edit_, QColor(Qt::white));
    // The frame stays unless the edit is flat with no border colour. A flat edit with a border
    // colour keeps its frame and gets its border from the style sheet. A flat edit with an unset
    // colour gets neither, so it shows no border.
    e->setFrame(!edit_.Flat() || IsSet(edit_.BorderColor()));
    e->setStyleSheet(edit_.Flat() ? FlatBorderCss("QLineEdit", edit_.BorderColor()) : QString());
  }

 private:
  Edit& edit_;
};

class MemoBinding : public Binding {
 public:
  MemoBinding(FormView& view, Memo& memo, QWidget* parent)
      : Binding(view, memo, new QPlainTextEdit(parent)), memo_(memo) {
    auto* e = static_cast<QPlainTextEdit*>(widget_);
    e->setContextMenuPolicy(Qt::NoContextMenu);
    e->setAcceptDrops(false);
    e->setFocusPolicy(Qt::StrongFocus);
    // Mouse events of a scroll area arrive at its viewport, so the viewport is passed to Watch to
    // let this binding see them.
    view.Watch(e->viewport(), *this);
  }

 protected:
  void Refresh() override {
    auto* e = static_cast<QPlainTextEdit*>(widget_);
    QString text = ToQString(memo_.Text());
    // toPlainText separates lines with "\n". Normalising CRLF first keeps the comparison below
    // from finding a difference on every refresh, which would reset the text and move the cursor
    // each time.
    text.replace("\r\n", "\n");
    if (e->toPlainText() != text) {
      e->setPlainText(text);
      e->moveCursor(QTextCursor::End);
    }
    SetColours(*e, memo_, QColor(Qt::white));
    e->setStyleSheet(memo_.Flat() ? FlatBorderCss("QPlainTextEdit", memo_.BorderColor())
                                  : QString());
  }

 private:
  Memo& memo_;
};

class ComboBinding : public Binding {
 public:
  ComboBinding(FormView& view, ComboBox& combo, QWidget* parent)
      : Binding(view, combo, new QComboBox(parent)), combo_(combo) {
    auto* c = static_cast<QComboBox*>(widget_);
    c->setFocusPolicy(Qt::StrongFocus);
    c->setInsertPolicy(QComboBox::NoInsert);
    // activated is emitted only for a choice the user makes. The item string is copied out of
    // Items() before Act, so the value passed stays intact even if UserSelect changes the list.
    QObject::connect(c, &QComboBox::activated, &view, [this](int index) {
      if (view_.Syncing()) return;
      const auto& items = combo_.Items();
      if (index >= 0 && index < static_cast<int>(items.size())) {
        const std::string item = items[static_cast<size_t>(index)];
        view_.Act([&] { combo_.UserSelect(item); });
      }
      // Act may end with the view gone, hence the Alive check. SyncAll then puts the widget back
      // to what the model kept, so a refused choice is undone on screen.
      if (view_.Alive()) SyncAll();
    });
  }
  // Opening and walking the list is the widget's; commands and typing go to the model.
  Filtered Filter(QObject*, QEvent* e) override {
    // Only key presses are sorted here; every other event continues along the usual path.
    if (e->type() != QEvent::KeyPress) return Filtered::Continue;
    const auto* ke = static_cast<QKeyEvent*>(e);
    const int k = ke->key();
    const bool listKey = k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp ||
                         k == Qt::Key_PageDown || k == Qt::Key_F4 ||
                         (k == Qt::Key_Down && (ke->modifiers() & Qt::AltModifier));
    return listKey ? Filtered::PassOn : Filtered::Continue;
  }

 protected:
  void Refresh() override {
    auto* c = static_cast<QComboBox*>(widget_);
    // Only the DropDown style is editable. Making the combo editable creates a new line edit,
    // which is why its context menu is disabled and it is watched exactly when editability
    // switches on.
    const bool editable = combo_.Style() == ComboStyle::DropDown;
    if (c->isEditable() != editable) {
      c->setEditable(editable);
      if (editable) {
        c->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
        view_.Watch(c->lineEdit(), *this);
      }
    }
    QStringList items;
    for (const auto& i : combo_.Items()) items << ToQString(i);
    // Items are compared text by text, and the list is rebuilt only on a difference, because
    // clear() drops the current index. For example, model ["a","b"] against widget ["a","c"] fails
    // at index 1, so the widget is cleared and refilled.
    bool same = c->count() == items.size();
    for (int i = 0; same && i < c->count(); ++i) same = c->itemText(i) == items[i];
    if (!same) {
      c->clear();
      c->addItems(items);
    }
    c->setCurrentIndex(combo_.ItemIndex());
    // This runs after setCurrentIndex, which writes the item's text into the line edit. The
    // model's own text must win, so it is put back afterwards.
    if (editable && c->lineEdit()->text() != ToQString(combo_.Text())) {
      c->lineEdit()->setText(ToQString(combo_.Text()));
    }
    SetColours(*c, combo_, QColor(Qt::white));
    c->setStyleSheet(combo_.Flat() ? FlatBorderCss("QComboBox", combo_.BorderColor()) : QString());
  }

 private:
  ComboBox& combo_;
};

// Tab leaves the picker as it leaves any control; the arrow keys walk its year, month and
// day (a date edit of its own would walk them with Tab and keep the focus).
class DateEdit : public QDateEdit {
 public:
  using QDateEdit::QDateEdit;

 protected:
  // Calling QWidget's version skips QDateTimeEdit's override, which would use Tab to step between
  // sections.
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

class DateBinding : public Binding {
 public:
  DateBinding(FormView& view, DatePicker& picker, QWidget* parent)
      : Binding(view, picker, new DateEdit(parent)), picker_(picker) {
    auto* d = static_cast<QDateEdit*>(widget_);
    d->setCalendarPopup(true);
    // The widget shows the date with dashes, while the model exchanges it as a compact "yyyyMMdd"
    // string.
    d->setDisplayFormat("yyyy-MM-dd");
    d->setFocusPolicy(Qt::StrongFocus);
    // Changes made while the view is syncing are dropped. A user's change is sent to the model as
    // a "yyyyMMdd" string, and SyncAll then shows whatever date the model kept.
    QObject::connect(d, &QDateEdit::dateChanged, &view, [this](QDate date) {
      if (view_.Syncing()) return;
      const std::string text = ToUtf8(date.toString("yyyyMMdd"));
      view_.Act([&] { picker_.UserSetDate(text); });
      if (view_.Alive()) SyncAll();
    });
  }
  // The widget edits the date itself; commands still reach the model (and its form).
  Filtered Filter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && !IsCommandKey(*static_cast<QKeyEvent*>(e))) {
      return Filtered::PassOn;
    }
    return Filtered::Continue;
  }

 protected:
  void Refresh() override {
    auto* d = static_cast<QDateEdit*>(widget_);
    // A model string that does not parse gives an invalid QDate, and the widget keeps its date.
    // Comparing first avoids a setDate that would emit dateChanged for no change.
    const QDate date = QDate::fromString(ToQString(picker_.Date()), "yyyyMMdd");
    if (date.isValid() && d->date() != date) d->setDate(date);
    SetColours(*d, picker_, QColor(Qt::white));
    d->setStyleSheet(picker_.Flat() ? FlatBorderCss("QDateEdit", picker_.BorderColor())
                                    : QString());
  }

 private:
  DatePicker& picker_;
};

}  // namespace

// Chooses a binding by the control's Kind() string, and the static_cast relies on that kind
// matching the control's class. Any other kind gives nullptr.
std::unique_ptr<Binding> MakeEditBinding(FormView& view, Control& control, QWidget* parent) {
  const std::string_view kind = control.Kind();
  if (kind == "Edit")
    return std::make_unique<EditBinding>(view, static_cast<Edit&>(control), parent);
  if (kind == "Memo")
    return std::make_unique<MemoBinding>(view, static_cast<Memo&>(control), parent);
  if (kind == "ComboBox") {
    return std::make_unique<ComboBinding>(view, static_cast<ComboBox&>(control), parent);
  }
  if (kind == "DatePicker") {
    return std::make_unique<DateBinding>(view, static_cast<DatePicker&>(control), parent);
  }
  return nullptr;
}

}  // namespace zid
