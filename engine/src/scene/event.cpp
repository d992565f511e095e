#include "engine/scene/event.h"

#include <tuple>
#include <type_traits>

#include "base/guard.h"
#include "engine/serialize/serialize.h"

namespace engine {

namespace {
// Calls a bound method of the event's kind on its component; a name registered only for the other kind does
// nothing.
void CallBound(const TypeInfo& type, Component* c, const std::string& method) {
  if (const auto* m = type.FindMethod(method)) (*m)(type.fromComponent(c));
}
void CallBound(const TypeInfo& type, Component* c, const std::string& method, const std::string& value) {
  if (const auto* m = type.FindStringMethod(method)) (*m)(type.fromComponent(c), value);
}
}  // namespace

template <class... Args>
void BasicEvent<Args...>::Invoke(Args... args) const {
  // Copies, so that a listener may add listeners without disturbing this run; the arguments too, since a
  // listener may change what they refer to.
  auto bindings = bindings_;
  auto listeners = listeners_;
  std::tuple<std::decay_t<Args>...> held(args...);
  std::apply(
      [&](const auto&... values) {
        for (const auto& b : bindings) {
          Component* c = b.target.Get();
          if (!c || !b.type) continue;
          CallBound(*b.type, c, b.method, values...);
        }
        for (const auto& fn : listeners) fn(values...);
      },
      held);
}

template class BasicEvent<>;
template class BasicEvent<const std::string&>;

namespace detail {

void ReadBindings(const Json& j, std::vector<EventBinding>& out, ReadContext& ctx,
                  bool (*hasMethod)(const TypeInfo&, const std::string&), const char* shape) {
  if (!j.is_array()) WrongKind(ctx, "an array of {\"target\": {\"ref\": id}, \"method\": name}", j);
  out.clear();
  out.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& b = j[i];
    ctx.Push("[" + std::to_string(i) + "]");
    if (!b.is_object() || !b.contains("target") || !b["target"].is_object() || !b["target"].contains("ref") ||
        !b["target"]["ref"].is_string() || !b.contains("method") || !b["method"].is_string()) {
      WrongKind(ctx, "{\"target\": {\"ref\": id}, \"method\": name}", b);
    }
    std::string id = b["target"]["ref"].get<std::string>();
    std::string method = b["method"].get<std::string>();
    std::string where = ctx.Where();
    EventBinding* slot = &out[i];
    ReadContext* c = &ctx;
    ctx.Defer([slot, id, method, where, c, hasMethod, shape] {
      Object* o = c->FindById(id);
      if (!o) throw ContentError(where + ": no object or component with id '" + id + "'");
      std::vector<Component*> candidates;
      if (auto* comp = dynamic_cast<Component*>(o)) {
        candidates.push_back(comp);
      } else if (auto* go = dynamic_cast<GameObject*>(o)) {
        for (const auto& owned : go->Components()) candidates.push_back(owned.get());
      }
      for (Component* comp : candidates) {
        const TypeInfo* info = TypeRegistry::Find(typeid(*comp));
        if (info && hasMethod(*info, method)) {
          slot->target = comp;
          slot->type = info;
          slot->method = method;
          return;
        }
      }
      throw ContentError(where + ": '" + id + "' has no method '" + method + "'" + shape);
    });
    ctx.Pop();
  }
}

void CopyBindings(std::vector<EventBinding>& d, const std::vector<EventBinding>& s, CopyContext& ctx) {
  d.clear();
  for (const auto& b : s) {
    EventBinding copy = b;
    if (Component* c = b.target.Get()) copy.target = static_cast<Component*>(ctx.Remap(c));
    d.push_back(std::move(copy));
  }
}

}  // namespace detail

}  // namespace engine
