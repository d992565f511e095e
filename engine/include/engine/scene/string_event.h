// An event with one string argument (an input field's end of edit): listeners added in code, and bindings
// authored in content to methods registered with f.Method("Name", &T::Name) taking const std::string&.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/event.h"

namespace engine {

class StringEvent {
 public:
  using Listener = std::function<void(const std::string&)>;
  using Binding = EventBinding;

  void AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  /// Runs the authored bindings, then the listeners added in code, in the order they were added.
  void Invoke(const std::string& value) const;
  size_t ListenerCount() const { return listeners_.size() + bindings_.size(); }
  std::vector<Binding>& Bindings() { return bindings_; }
  const std::vector<Binding>& Bindings() const { return bindings_; }

 private:
  std::vector<Binding> bindings_;
  std::vector<Listener> listeners_;
};

}  // namespace engine
