#include "engine/scene/event.h"

#include "base/guard.h"

namespace engine {

void Event::Invoke() const {
  // Copies, so that a listener may add listeners without disturbing this run.
  auto bindings = bindings_;
  auto listeners = listeners_;
  for (const auto& b : bindings) {
    Component* c = b.target.Get();
    if (!c || !b.type) continue;
    const auto* method = b.type->FindMethod(b.method);
    if (method) (*method)(b.type->fromComponent(c));
  }
  for (const auto& fn : listeners) fn();
}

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

void Serde<Event>::Read(const Json& j, Event& v, ReadContext& ctx) {
  detail::ReadBindings(
      j, v.Bindings(), ctx, [](const TypeInfo& t, const std::string& m) { return t.FindMethod(m) != nullptr; }, "");
}

void Serde<Event>::Copy(Event& d, const Event& s, CopyContext& ctx) {
  detail::CopyBindings(d.Bindings(), s.Bindings(), ctx);
}

}  // namespace engine
