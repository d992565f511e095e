/*
 * Keeps box and circle proxies in reusable slots and answers circle and ray casts against them. An
 * id pairs a slot index with the generation it was issued under, and the public methods that take
 * an id resolve it through Find. Shape changes end in Refile, which keeps the grid in step with
 * proxies_. A cast takes candidate indices from the grid and tests their exact shapes, and it
 * checks layer and enabled state at that point, so changing those leaves the grid alone.
 */
#include "physics/world.h"

#include <bit>
#include <cmath>

namespace engine::physics {

namespace {

bool IsFinite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
bool IsFinite(const Aabb& b) {
  return IsFinite(b.min) && IsFinite(b.max);
}
// Has to hold before each 1u << layer, because shifting a 32-bit value by a negative count or by
// 32 or more is undefined.
bool ValidLayer(int layer) {
  return layer >= 0 && layer < 32;
}

}  // namespace

World::World(float cellSize) : grid_(cellSize) {}

// The new proxy has no shape and is not in the grid yet; AddBox and AddCircle file it right after
// through SetBox or SetCircle.
ProxyId World::Add(int layer, void* user) {
  if (!ValidLayer(layer)) return {};
  uint32_t index;
  if (!free_.empty()) {
    // Remove already advanced this slot's generation, so ids of its former proxy do not match the
    // new one.
    index = free_.back();
    free_.pop_back();
  } else {
    index = uint32_t(proxies_.size());
    proxies_.emplace_back();
  }
  Proxy& p = proxies_[index];
  p.user = user;
  p.layerBit = 1u << layer;
  p.live = true;
  p.enabled = true;
  ++count_;
  return {index, p.generation};
}

ProxyId World::AddBox(const Box& box, int layer, void* user) {
  ProxyId id = Add(layer, user);
  if (!id.IsNull()) SetBox(id, box);
  return id;
}

ProxyId World::AddCircle(const Circle& circle, int layer, void* user) {
  ProxyId id = Add(layer, user);
  if (!id.IsNull()) SetCircle(id, circle);
  return id;
}

// The pointer holds only until the next Add, whose emplace_back may move the vector's storage.
World::Proxy* World::Find(ProxyId id) {
  if (id.IsNull() || id.index >= proxies_.size()) return nullptr;
  Proxy& p = proxies_[id.index];
  return p.live && p.generation == id.generation ? &p : nullptr;
}

const World::Proxy* World::Find(ProxyId id) const {
  return const_cast<World*>(this)->Find(id);
}

void World::Refile(uint32_t index) {
  Proxy& p = proxies_[index];
  Aabb bounds = p.kind == Kind::kBox ? Bounds(p.box) : Bounds(p.circle);
  p.finite = IsFinite(bounds) && (p.kind == Kind::kBox ? IsFinite(p.box.half) && std::isfinite(p.box.cos) &&
                                                             std::isfinite(p.box.sin)
                                                       : std::isfinite(p.circle.radius));
  if (p.finite) {
    grid_.Set(index, bounds);
  } else {
    // A proxy whose shape turns non-finite leaves the grid but stays live, so a later finite shape
    // files it again.
    grid_.Remove(index);
  }
}

bool World::SetBox(ProxyId id, const Box& box) {
  Proxy* p = Find(id);
  if (!p) return false;
  p->kind = Kind::kBox;
  p->box = Place(box);
  Refile(id.index);
  return true;
}

bool World::SetCircle(ProxyId id, const Circle& circle) {
  Proxy* p = Find(id);
  if (!p) return false;
  p->kind = Kind::kCircle;
  p->circle = Place(circle);
  Refile(id.index);
  return true;
}

bool World::SetLayer(ProxyId id, int layer) {
  Proxy* p = Find(id);
  if (!p || !ValidLayer(layer)) return false;
  p->layerBit = 1u << layer;
  return true;
}

bool World::SetEnabled(ProxyId id, bool enabled) {
  Proxy* p = Find(id);
  if (!p) return false;
  p->enabled = enabled;
  return true;
}

bool World::Remove(ProxyId id) {
  Proxy* p = Find(id);
  if (!p) return false;
  grid_.Remove(id.index);
  p->live = false;
  p->enabled = false;
  p->user = nullptr;
  // Skipping 0 keeps every live id distinct from the null id.
  if (++p->generation == 0) p->generation = 1;
  free_.push_back(id.index);
  --count_;
  return true;
}

bool World::Contains(ProxyId id) const {
  return Find(id) != nullptr;
}

void* World::User(ProxyId id) const {
  const Proxy* p = Find(id);
  return p ? p->user : nullptr;
}

int World::Layer(ProxyId id) const {
  const Proxy* p = Find(id);
  // Undoes the shift: layer 5 is stored as 32, which has five trailing zero bits.
  return p ? std::countr_zero(p->layerBit) : -1;
}

bool World::IsEnabled(ProxyId id) const {
  const Proxy* p = Find(id);
  return p && p->enabled;
}

std::optional<CastHit> World::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                         uint32_t layerMask) const {
  // Written as !(x >= 0) so that NaN is refused too, since comparisons with NaN are false.
  // Infinity passes for the distance but not for the radius.
  if (!IsFinite(origin) || !IsFinite(direction) || !(radius >= 0) || !std::isfinite(radius) ||
      !(distance >= 0) || layerMask == 0) {
    return std::nullopt;
  }
  // Normalised in double so that huge components neither overflow nor lose the direction.
  const double len = std::sqrt(double(direction.x) * direction.x + double(direction.y) * direction.y);
  if (!(len > 1e-5)) return std::nullopt;
  // For direction {3e30, 4e30} the squares would overflow a float, but len comes to 5e30 and the
  // unit vector to {0.6, 0.8}.
  const Sweep sweep{origin, {float(direction.x / len), float(direction.y / len)}, radius};

  std::optional<SweepHit> best;
  uint32_t bestIndex = 0;
  // Each visit hands back to the grid the best distance so far, or the full distance while nothing
  // is hit.
  grid_.Sweep(sweep.origin, sweep.direction, radius, distance, [&](uint32_t index) {
    const Proxy& p = proxies_[index];
    float limit = best ? best->distance : distance;
    if (!p.enabled || !(p.layerBit & layerMask)) return limit;
    std::optional<SweepHit> hit =
        p.kind == Kind::kBox ? SweepBox(sweep, p.box, limit) : SweepCircle(sweep, p.circle, limit);
    // The index breaks ties whatever the visiting order: after a hit at 2.0 on index 7, one at 2.0
    // on index 3 replaces it.
    if (hit &&
        (!best || hit->distance < best->distance || (hit->distance == best->distance && index < bestIndex))) {
      best = hit;
      bestIndex = index;
    }
    return best ? best->distance : distance;
  });
  if (!best) return std::nullopt;
  return CastHit{best->distance, best->point, best->normal, {bestIndex, proxies_[bestIndex].generation}};
}

std::optional<CastHit> World::RayCast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) const {
  return CircleCast(origin, 0, direction, distance, layerMask);
}

}  // namespace engine::physics
