// Colliders on scene objects and the 2D casts against them.
//
// Only colliders whose objects are active in the hierarchy take part; an object's layer decides which masks
// meet it. A cast finds the nearest hit exactly (no stepping); one that starts inside a collider hits it at
// distance 0 with the normal opposite to the direction.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/scene/component.h"
#include "engine/base/math.h"

namespace engine {

class Collider2D : public Component {
 public:
  /// The centre of the shape relative to the object, in its local units.
  Vec2 offset{};

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTransformChanged() override;

 private:
  friend class Physics2D;
  friend struct PhysicsService;
  virtual void Sync() = 0;
  uint64_t proxy_ = 0;  // packed id in the physics world; 0 when not registered
  bool dirty_ = false;
  int syncedLayer_ = -1;

 protected:
  // Shared by the shapes: the proxy is (re)placed from the transform.
  void PlaceBox(Vec2 size);
  void PlaceCircle(float radius);
};

/// A box of `size` (local units) turned with its object.
class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};

 private:
  void Sync() override { PlaceBox(size); }
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

 private:
  void Sync() override { PlaceCircle(radius); }
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point{};
  Vec2 normal{};
  float distance = 0;

  explicit operator bool() const { return collider != nullptr; }
  GameObject* gameObject() const;
  Transform* transform() const;
};

class Physics2D {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  /// The nearest collider on the mask's layers met by a circle moved from origin along direction.
  static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = kInfinity,
                                 uint32_t layerMask = 0xFFFFFFFFu);
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                              uint32_t layerMask = 0xFFFFFFFFu);
  /// Colliders registered in the running engine (enabled or not).
  static size_t ColliderCount();
};

}  // namespace engine
