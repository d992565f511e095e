#include <algorithm>
#include <vector>

#include "engine/loop/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/serialize/serialize.h"
#include "physics/world.h"
#include "serialize/engine_types.h"

namespace engine {

namespace {
uint64_t Pack(physics::ProxyId id) { return (uint64_t(id.generation) << 32) | id.index; }
physics::ProxyId Unpack(uint64_t v) { return {static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)}; }
}  // namespace

// The world of the running engine, and the colliders whose placement changed since the last cast.
struct PhysicsService {
  physics::World world;
  std::vector<Handle<Collider2D>> dirty;
  std::vector<Collider2D*> all;  // registered colliders, for layer changes
  uint64_t layerEpoch = 0;

  static PhysicsService& Get() {
    Engine& e = Engine::Current();
    if (auto* s = e.FindService<PhysicsService>()) return *s;
    return e.SetService(std::make_shared<PhysicsService>());
  }

  void Flush() {
    uint64_t epoch = GameObject::LayerEpoch();
    if (epoch != layerEpoch) {
      layerEpoch = epoch;
      for (Collider2D* c : all) {
        int layer = c->GetGameObject().Layer();
        if (layer != c->syncedLayer_) {
          world.SetLayer(Unpack(c->proxy_), layer);
          c->syncedLayer_ = layer;
        }
      }
    }
    if (dirty.empty()) return;
    auto list = std::move(dirty);
    dirty.clear();
    for (auto& h : list) {
      if (Collider2D* c = h.Get(); c && c->proxy_) {
        c->dirty_ = false;
        c->Sync();
      }
    }
  }
};

void Collider2D::Awake() {
  WatchTransform();
  auto& s = PhysicsService::Get();
  syncedLayer_ = GetGameObject().Layer();
  proxy_ = Pack(s.world.AddBox({}, std::clamp(syncedLayer_, 0, 31), this));
  s.world.SetEnabled(Unpack(proxy_), false);
  s.all.push_back(this);
  Sync();
}

void Collider2D::OnEnable() {
  if (proxy_) PhysicsService::Get().world.SetEnabled(Unpack(proxy_), true);
}

void Collider2D::OnDisable() {
  if (proxy_) PhysicsService::Get().world.SetEnabled(Unpack(proxy_), false);
}

void Collider2D::OnDestroy() {
  if (!proxy_) return;
  auto& s = PhysicsService::Get();
  s.world.Remove(Unpack(proxy_));
  std::erase(s.all, this);
  proxy_ = 0;
}

void Collider2D::OnTransformChanged() {
  if (dirty_ || !proxy_) return;
  dirty_ = true;
  PhysicsService::Get().dirty.emplace_back(this);
}

void Collider2D::PlaceBox(Vec2 size) {
  const Transform& t = GetTransform();
  Vec3 scale = t.LossyScale();
  physics::Box box;
  box.position = t.Position().XY();
  box.size = {size.x * scale.x, size.y * scale.y};
  box.offset = {offset.x * scale.x, offset.y * scale.y};
  box.angle = t.Rotation().ToEuler().z;
  PhysicsService::Get().world.SetBox(Unpack(proxy_), box);
}

void Collider2D::PlaceCircle(float radius) {
  const Transform& t = GetTransform();
  Vec3 scale = t.LossyScale();
  physics::Circle circle;
  circle.position = t.Position().XY();
  circle.radius = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
  circle.offset = {offset.x * scale.x, offset.y * scale.y};
  circle.angle = t.Rotation().ToEuler().z;
  PhysicsService::Get().world.SetCircle(Unpack(proxy_), circle);
}

GameObject* RaycastHit2D::gameObject() const { return collider ? &collider->GetGameObject() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? &collider->GetTransform() : nullptr; }

namespace {
RaycastHit2D ToHit(PhysicsService& s, const std::optional<physics::CastHit>& hit) {
  RaycastHit2D out;
  if (!hit) return out;
  out.collider = static_cast<Collider2D*>(s.world.User(hit->proxy));
  out.point = hit->point;
  out.normal = hit->normal;
  out.distance = hit->distance;
  return out;
}
}  // namespace

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask) {
  auto& s = PhysicsService::Get();
  s.Flush();
  return ToHit(s, s.world.CircleCast(origin, radius, direction, distance, layerMask));
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  auto& s = PhysicsService::Get();
  s.Flush();
  return ToHit(s, s.world.RayCast(origin, direction, distance, layerMask));
}

size_t Physics2D::ColliderCount() { return PhysicsService::Get().world.Count(); }

void detail::LinkPhysicsTypes() {}

CV_COMPONENT(BoxCollider2D) {
  f.Field("offset", &BoxCollider2D::offset);
  f.Field("size", &BoxCollider2D::size, engine::FieldRule::NonNegative);
}
CV_COMPONENT(CircleCollider2D) {
  f.Field("offset", &CircleCollider2D::offset);
  f.Field("radius", &CircleCollider2D::radius, engine::FieldRule::NonNegative);
}

}  // namespace engine
