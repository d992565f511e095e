// Events: listeners added in code, and bindings authored in content to methods registered by name. Event
// takes no argument; StringEvent passes one string (an input field's end of edit) to methods registered with
// f.Method("Name", &T::Name) taking const std::string&.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

struct TypeInfo;

/// An authored binding of an event: a method, registered by name, on a component.
struct EventBinding {
  Handle<Component> target;
  const TypeInfo* type = nullptr;
  std::string method;
};

/// An event whose listeners and bound methods take Args; Event and StringEvent below are the two kinds.
template <class... Args>
class BasicEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using Binding = EventBinding;

  void AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  /// Runs the authored bindings, then the listeners added in code, in the order they were added.
  void Invoke(Args... args) const;
  size_t ListenerCount() const { return listeners_.size() + bindings_.size(); }
  std::vector<Binding>& Bindings() { return bindings_; }
  const std::vector<Binding>& Bindings() const { return bindings_; }

 private:
  std::vector<Binding> bindings_;
  std::vector<Listener> listeners_;
};

using Event = BasicEvent<>;
using StringEvent = BasicEvent<const std::string&>;

// Both kinds are built once, in event.cpp, where the registered methods are looked up.
extern template class BasicEvent<>;
extern template class BasicEvent<const std::string&>;

}  // namespace engine
