// Prefab templates and cloning.
//
// A prefab file is a JSON tree of objects:
//   { "name": "Block", "id": "block", "active": true, "layer": "Cube", "tag": "Cube",
//     "position": [0, 0, 0], "rotation": [0, 0, 90], "scale": [1, 1, 1],
//     "components": [ { "$type": "方块", "$id": "cube", "生命值": 0, "textLife": {"ref": "life"} } ],
//     "children": [ { "name": "Life", "id": "life", ... } ] }
// "rotation" holds Euler degrees (a single number turns about z); "scale" may be one number. Objects carry
// "id" and components "$id"; {"ref": id} refers to either inside the same prefab, {"asset": address} to another
// asset. A template is built once into a scene that never runs, and copied into the running scene on demand.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/serialize/serialize.h"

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

/// Builds object trees from prefab JSON.
class PrefabReader {
 public:
  using AssetLookup = std::function<std::shared_ptr<Asset>(const std::string& address)>;
  /// Builds the tree into the scene; throws ContentError naming the place when the JSON is malformed, and then
  /// leaves nothing behind.
  static GameObject* Build(Scene& scene, const Json& root, const AssetLookup& assets);
};

/// Reads a data asset (a table) from JSON: {"$type": "ItemConfig", ...fields}; throws ContentError.
std::shared_ptr<Asset> ReadDataAsset(const Json& j, const PrefabReader::AssetLookup& assets,
                                     const TypeInfo* expected = nullptr);

}  // namespace engine
