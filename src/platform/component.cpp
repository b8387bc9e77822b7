/*
 * Keeps a component's name and its change listeners, each stored with an id from Subscribe. Notify
 * sends each change to those listeners first and then to the owning form's Broadcast.
 */
#include "platform/component.h"

#include <algorithm>

#include "platform/form.h"

namespace zid {

void Component::SetName(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  Notify(Prop::Name);
}

int Component::Subscribe(ChangeListener listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  // Ids start at 1 and grow by one per call, so Unsubscribe removes just the entry with that id.
  return nextListener_++;
}

void Component::Unsubscribe(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Component::Notify(Prop prop, int index, int index2, int count) {
  const Change change{this, prop, index, index2, count};
  // Copy: a listener may unsubscribe while being called.
  const auto listeners = listeners_;
  for (const auto& l : listeners) l.second(change);
  if (form_) form_->Broadcast(change);
}

}  // namespace zid
