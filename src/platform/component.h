#pragma once
// Component: the root of every control and form model. It has a name, a tag, belongs to a
// form, and tells subscribers (renderers, tests) which of its properties changed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zid {

class Form;

// What changed. Grid and list changes carry the affected index range in Change.
enum class Prop : std::uint8_t {
  Name,
  Visible,
  Enabled,
  ReadOnly,
  Text,  // caption or text
  BackColor,
  TextFont,
  Bounds,  // left, top, width or height
  Docking,
  Focus,  // the form's active control changed (source: the form)
  Hint,
  Checked,       // checked, down, ticked
  Items,         // list content (combo, list, tabs, menu, pages, columns of a list view)
  ItemIndex,     // selected item, tab, page
  Style,         // any appearance flag not listed (border, flat colours, images, ...)
  Children,      // a child control was added or taken out
  Cells,         // grid cells: index = row, index2 = column; -1 means all of them
  RowsInserted,  // grid/list rows: index = first row, count
  RowsRemoved,
  Layout,   // grid structure: columns, fixed rows/columns, merges, row/column sizes
  Current,  // grid current cell or list selection: index = row, index2 = column
  Editing,  // grid in-place editor opened, closed or its text changed
  Nodes,    // tree structure changed (index = -1) or one node changed
  ModalResult,
  Shown,   // form shown or hidden
  Closed,  // form closed for good (released)
};

struct Change {
  class Component* source = nullptr;
  Prop prop = Prop::Text;
  int index = -1;
  int index2 = -1;
  int count = 0;
};

using ChangeListener = std::function<void(const Change&)>;

class Component {
 public:
  explicit Component(std::string name) : name_(std::move(name)) {}
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The kind a renderer binds to: "Form", "Panel", "Button", "StringGrid", ...
  virtual const char* Kind() const = 0;

  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  // The form this component belongs to (itself for a form); null while unattached.
  Form* OwnerForm() const { return form_; }

  // Change notification for this component only. Form::SubscribeAll sees every component.
  int Subscribe(ChangeListener listener);
  void Unsubscribe(int id);

 protected:
  void Notify(Prop prop, int index = -1, int index2 = -1, int count = 0);
  // Assigns and notifies when the value differs.
  template <class T, class U>
  bool Assign(T& member, U&& value, Prop prop) {
    if (member == value) return false;
    member = std::forward<U>(value);
    Notify(prop);
    return true;
  }

 private:
  friend class Control;
  friend class Form;
  friend class MenuItem;
  friend class PopupMenu;
  std::string name_;
  int tag_ = 0;
  Form* form_ = nullptr;
  std::vector<std::pair<int, ChangeListener>> listeners_;
  int nextListener_ = 1;
};

}  // namespace zid
