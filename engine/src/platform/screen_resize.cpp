#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/platform/window.h"
#include "base/guard.h"

namespace engine {

void NotifyScreenResized(int width, int height) {
  if (Screen::Width() == width && Screen::Height() == height) return;
  Screen::SetSize(width, height);
  // Handles, so that a handler may destroy or deactivate others.
  std::vector<Handle<Component>> handlers;
  for (IScreenResizeHandler* h : Scene::Active().FindObjectsOfType<IScreenResizeHandler>()) {
    handlers.emplace_back(dynamic_cast<Component*>(h));
  }
  for (const auto& h : handlers) {
    Component* c = h.Get();
    if (!c || !c->GetGameObject().ActiveInHierarchy()) continue;
    Guarded("screen resize handler",
            [&] { dynamic_cast<IScreenResizeHandler*>(c)->OnScreenResized(width, height); });
  }
}

}  // namespace engine
