// PoolManager: keeps inactive scene objects by name and hands them out again, the one returned earliest
// first.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/instance_base.h"
#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

class PoolManager : public InstanceBase<PoolManager> {
 public:
  /// An active object named inName at the world position and rotation, under parent (none: under the pool's
  /// holder), with the uniform scale. A pooled object of that name is reused, whatever made it; else inObj (a
  /// template or a live object) is instantiated, or an empty object made without one. Its layer becomes
  /// inObj's, or Default without one.
  engine::GameObject* GetGameObject(const std::string& inName, const engine::GameObject* inObj,
                                    engine::Transform* parent, engine::Vec3 Pos, engine::Quat quaternion,
                                    float Scale);
  /// Takes an object back: listed once under its current name, switched off, on the layer "InPool"; its
  /// parent and placement stay.
  void AddGameObjectToPool(engine::GameObject* gameObject);

 protected:
  /// Makes the holder "PoolRoot" as the first child of the manager's object.
  void Initialize() override;

 private:
  /// The objects pooled under one name, oldest first; taking the oldest, appending and the test whether an
  /// object is listed take constant time.
  struct PoolList {
    std::vector<engine::Handle<engine::GameObject>> queue;  // [head, end) is listed
    size_t head = 0;
    using Listed = std::unordered_map<const engine::GameObject*, engine::Handle<engine::GameObject>>;
    Listed listed;
    // Entries of `listed` taken out, kept for reuse: an object that comes and goes costs no allocation.
    std::vector<Listed::node_type> spare;

    bool Holds(const engine::GameObject* go) const;
    void Append(engine::GameObject* go);
    /// The oldest listed object that still exists, taken out; nullptr when none is left.
    engine::GameObject* TakeOldest();
  };
  // Objects removed from the scene while pooled (their content was destroyed) are skipped when handed out.
  std::map<std::string, PoolList, std::less<>> Pool;
  engine::Handle<engine::Transform> PoolRoot;
};
