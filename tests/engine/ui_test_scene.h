// Builds small UI trees in code for the toolkit tests: a canvas the size of the harness screen (1080 x 1920,
// so canvas units are pixels) and rectangles placed by anchors, pivot, size and position.
#pragma once

#include <string>

#include "engine/loop/harness.h"
#include "engine/ui/ui.h"

namespace engine::testing {

inline GameObject* MakeCanvas(Scene& scene) {
  GameObject* go = scene.CreateGameObject("Canvas");
  go->AddComponent<Canvas>();
  return go;
}

struct RectSpec {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 size{100, 100};
  Vec2 position{};
  Vec2 pivot{0.5f, 0.5f};
};

inline GameObject* MakeRect(Scene& scene, const std::string& name, GameObject* parent, RectSpec spec) {
  GameObject* go = scene.CreateGameObject(name, &parent->GetTransform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = spec.anchorMin;
  rt->anchorMax = spec.anchorMax;
  rt->sizeDelta = spec.size;
  rt->pivot = spec.pivot;
  rt->SetAnchoredPosition(spec.position);
  return go;
}

/// A rectangle with an image that takes the pointer.
inline GameObject* MakeImage(Scene& scene, const std::string& name, GameObject* parent, RectSpec spec,
                             Color color = Color::White()) {
  GameObject* go = MakeRect(scene, name, parent, spec);
  go->AddComponent<Image>()->color = color;
  return go;
}

}  // namespace engine::testing
