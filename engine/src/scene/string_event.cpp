#include "engine/scene/string_event.h"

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
  detail::ReadBindings(
      j, v.Bindings(), ctx,
      [](const TypeInfo& t, const std::string& m) { return t.FindStringMethod(m) != nullptr; }, " taking a string");
}

void Serde<StringEvent>::Copy(StringEvent& d, const StringEvent& s, CopyContext& ctx) {
  detail::CopyBindings(d.Bindings(), s.Bindings(), ctx);
}

}  // namespace engine
