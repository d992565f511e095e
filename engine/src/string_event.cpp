#include "engine/string_event.h"

namespace engine {

void StringEvent::Invoke(const std::string& value) const {
  // Copies, so that a listener may add listeners without disturbing this run.
  auto bindings = bindings_;
  auto listeners = listeners_;
  std::string arg = value;  // the listeners may change what value refers to
  for (const auto& b : bindings) {
    Component* c = b.target.Get();
    if (!c || !b.type) continue;
    if (const auto* method = b.type->FindStringMethod(b.method)) (*method)(b.type->fromComponent(c), arg);
  }
  for (const auto& fn : listeners) fn(arg);
}

void Serde<StringEvent>::Read(const Json& j, StringEvent& v, ReadContext& ctx) {
  if (!j.is_array()) detail::WrongKind(ctx, "an array of {\"target\": {\"ref\": id}, \"method\": name}", j);
  v.Bindings().clear();
  v.Bindings().resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& b = j[i];
    ctx.Push("[" + std::to_string(i) + "]");
    if (!b.is_object() || !b.contains("target") || !b["target"].is_object() || !b["target"].contains("ref") ||
        !b["target"]["ref"].is_string() || !b.contains("method") || !b["method"].is_string()) {
      detail::WrongKind(ctx, "{\"target\": {\"ref\": id}, \"method\": name}", b);
    }
    std::string id = b["target"]["ref"].get<std::string>();
    std::string method = b["method"].get<std::string>();
    std::string where = ctx.Where();
    StringEvent::Binding* slot = &v.Bindings()[i];
    ReadContext* c = &ctx;
    ctx.Defer([slot, id, method, where, c] {
      Object* o = c->FindById(id);
      if (!o) throw ContentError(where + ": no object or component with id '" + id + "'");
      // The component named, or the first component of the object named that has a string method of the name.
      std::vector<Component*> candidates;
      if (auto* comp = dynamic_cast<Component*>(o)) {
        candidates.push_back(comp);
      } else if (auto* go = dynamic_cast<GameObject*>(o)) {
        for (const auto& owned : go->Components()) candidates.push_back(owned.get());
      }
      for (Component* comp : candidates) {
        const TypeInfo* info = TypeRegistry::Find(typeid(*comp));
        if (info && info->FindStringMethod(method)) {
          slot->target = comp;
          slot->type = info;
          slot->method = method;
          return;
        }
      }
      throw ContentError(where + ": '" + id + "' has no method '" + method + "' taking a string");
    });
    ctx.Pop();
  }
}

void Serde<StringEvent>::Copy(StringEvent& d, const StringEvent& s, CopyContext& ctx) {
  d.Bindings().clear();
  for (const auto& b : s.Bindings()) {
    StringEvent::Binding copy = b;
    if (Component* c = b.target.Get()) copy.target = static_cast<Component*>(ctx.Remap(c));
    d.Bindings().push_back(std::move(copy));
  }
}

}  // namespace engine
