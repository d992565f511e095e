// Prefab templates and cloning. Reading prefab files is prefab_reader.h.
//
// A prefab file is a JSON tree of objects:
//   { "name": "Crate", "id": "crate", "active": true, "layer": "UI", "tag": "Pickup",
//     "position": [0, 0, 0], "rotation": [0, 0, 90], "scale": [1, 1, 1],
//     "components": [ { "$type": "Health", "$id": "health", "points": 3, "label": {"ref": "label"} } ],
//     "children": [ { "name": "Label", "id": "label", ... } ] }
// "rotation" holds Euler degrees (a single number turns about z); "scale" may be one number. Objects carry
// "id" and components "$id"; {"ref": id} refers to either inside the same prefab, {"asset": address} to
// another asset. A template is built once into a scene that never runs, and copied into the running scene on
// demand.
#pragma once

#include <memory>

#include "engine/assets/asset.h"
#include "engine/base/math.h"
#include "engine/scene/game_object.h"

namespace engine {

class Prefab : public Asset {
 public:
  GameObject* TemplateRoot() const override { return root_.Get(); }
  void SetRoot(GameObject* root) { root_ = root; }

 private:
  Handle<GameObject> root_;
};

/// Copies a live object or a template into the active scene, under parent with the original's local
/// placement. Components wake once the whole copy exists.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
/// Copies with a world placement, under parent.
GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
/// Instantiates a prefab asset's template at the root with its own placement; nullptr for anything else.
GameObject* Instantiate(const std::shared_ptr<Asset>& prefab, Transform* parent = nullptr);

}  // namespace engine
