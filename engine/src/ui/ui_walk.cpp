#include "ui_walk.h"

#include <algorithm>

#include "engine/scene/transform.h"

namespace engine {

namespace {

void Visit(const GameObject& object, const UiFrame& frame, std::vector<MaskScope>& masks,
           UiWalk::Visitor& v) {
  Graphic* first = nullptr;
  for (const auto& c : object.Components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      if (!first) first = g;
      v.OnGraphic(*g, frame, masks);
    }
  }
  Mask* mask = object.GetComponent<Mask>();
  bool masking = mask && first;
  if (masking) {
    masks.push_back({mask, first, frame});
    v.OnEnterMask(masks.back());
  }
  for (const Transform* child : object.GetTransform().Children()) {
    const GameObject& go = child->GetGameObject();
    if (!go.ActiveInHierarchy()) continue;
    Visit(go, RectLayout::ChildFrame(frame, object, go), masks, v);
  }
  if (masking) {
    MaskScope scope = masks.back();
    masks.pop_back();
    v.OnExitMask(scope);
  }
}

}  // namespace

std::vector<Canvas*> UiWalk::RootCanvases(const Scene& scene) {
  std::vector<Canvas*> roots;
  for (Canvas* c : scene.FindObjectsOfType<Canvas>()) {
    if (RectLayout::RootCanvas(c->GetGameObject()) == c) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

void UiWalk::Walk(const Scene& scene, int screenWidth, int screenHeight, Visitor& visitor) {
  for (Canvas* canvas : RootCanvases(scene)) {
    UiFrame frame = RectLayout::CanvasFrame(*canvas, screenWidth, screenHeight);
    std::vector<MaskScope> masks;
    const GameObject& root = canvas->GetGameObject();
    // The canvas object's own graphics and children fill the screen.
    Visit(root, frame, masks, visitor);
  }
}

}  // namespace engine
