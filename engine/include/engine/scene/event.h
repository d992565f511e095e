// An event without arguments: listeners added in code, and bindings authored in content.
#pragma once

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

class Event {
 public:
  using Listener = std::function<void()>;
  using Binding = EventBinding;

  void AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  /// Runs the authored bindings, then the listeners added in code, in the order they were added.
  void Invoke() const;
  size_t ListenerCount() const { return listeners_.size() + bindings_.size(); }
  std::vector<Binding>& Bindings() { return bindings_; }
  const std::vector<Binding>& Bindings() const { return bindings_; }

 private:
  std::vector<Binding> bindings_;
  std::vector<Listener> listeners_;
};

}  // namespace engine
