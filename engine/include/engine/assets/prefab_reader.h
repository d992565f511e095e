// Reading prefab files and data assets from JSON (the format is in prefab.h).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/prefab.h"
#include "engine/serialize/serialize.h"

namespace engine {

class Scene;

/// Builds object trees from prefab JSON.
class PrefabReader {
 public:
  using AssetLookup = std::function<std::shared_ptr<Asset>(const std::string& address)>;
  /// Builds the tree into the scene; throws ContentError naming the place when the JSON is malformed, and
  /// then leaves nothing behind.
  static GameObject* Build(Scene& scene, const Json& root, const AssetLookup& assets);
};

/// Reads a data asset (a table) from JSON: {"$type": "LootTable", ...fields}; throws ContentError.
std::shared_ptr<Asset> ReadDataAsset(const Json& j, const PrefabReader::AssetLookup& assets,
                                     const TypeInfo* expected = nullptr);

}  // namespace engine
