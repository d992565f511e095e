// An event without arguments: listeners added in code, and bindings authored in content.
#pragma once

#include <functional>
#include <vector>

#include "engine/serialize/serialize.h"

namespace engine {

/// An authored binding of an event: a method, registered by name, on a component.
struct EventBinding {
  Handle<Component> target;
  const TypeInfo* type = nullptr;
  std::string method;
};

namespace detail {
/// Reads [{"target": {"ref": id}, "method": "Name"}]; a binding resolves, once the prefab exists, to the named
/// component or the first component of the named object whose type `hasMethod` accepts. `shape` names the
/// kind of method in errors.
void ReadBindings(const Json& j, std::vector<EventBinding>& out, ReadContext& ctx,
                  bool (*hasMethod)(const TypeInfo&, const std::string&), const char* shape);
/// Copies bindings, pointing targets inside a cloned tree to their copies.
void CopyBindings(std::vector<EventBinding>& d, const std::vector<EventBinding>& s, CopyContext& ctx);
}  // namespace detail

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

/// Authored as [{"target": {"ref": id}, "method": "Name"}]; code listeners are not copied with a clone.
template <>
struct Serde<Event> {
  static void Read(const Json& j, Event& v, ReadContext& ctx);
  static void Copy(Event& d, const Event& s, CopyContext& ctx);
};

}  // namespace engine
