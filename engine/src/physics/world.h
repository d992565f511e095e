// The physics world: box and circle proxies on layers, and circle and ray casts that find the nearest hit.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "physics/shape_cast.h"
#include "physics/shapes.h"
#include "physics/uniform_grid.h"

namespace engine::physics {

/// A handle to a proxy; it goes stale when the proxy is removed and never names a later proxy.
struct ProxyId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 only in the null id
  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const ProxyId&) const = default;
};

/// The nearest hit of a cast: how far the centre travelled along the normalised direction, the contact point
/// on the shape's outline, the shape's unit normal there (pointing out of it, towards the caster) and the
/// proxy hit.
struct CastHit {
  float distance;
  Vec2 point;
  Vec2 normal;
  ProxyId proxy;
};

/// Box and circle proxies, each on a layer (0..31), enabled or not, carrying a user pointer; casts find the
/// nearest enabled proxy on a layer of their mask. A uniform grid (cells of `cellSize`, one world unit by
/// default) keeps casts cheap. Main thread only: even the const casts use scratch state.
///
/// Casts, exactly and without stepping:
/// - A cast that starts inside a proxy (overlapping it by kTouchTolerance or more) hits it at distance 0
///   with the normal opposite to the direction; its point is the proxy's outline point nearest the origin.
/// - A cast that starts touching a proxy hits it at 0 with the surface normal when it moves into the proxy,
///   and passes it by when it moves along or away from it.
/// - Grazing counts: a path that touches a proxy exactly at one point hits it there.
/// - A contact exactly at the end of the cast distance counts; a distance of 0 finds only what the cast
///   starts inside or moving into; an infinite distance is unbounded.
/// - No hit for a direction of length 1e-5 or less, a negative or NaN distance or radius, or a non-finite
///   origin or direction. Proxies with non-finite shapes are never hit.
/// - Of hits at equal distance the proxy with the lower index wins (the one added first, unless slots of
///   removed proxies were reused), the same answer whatever the grid's layout.
class World {
 public:
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

  explicit World(float cellSize = 1.f);

  /// Adds a box proxy, enabled; a null id when `layer` lies outside 0..31.
  ProxyId AddBox(const Box& box, int layer, void* user = nullptr);
  /// Adds a circle proxy, enabled; a null id when `layer` lies outside 0..31.
  ProxyId AddCircle(const Circle& circle, int layer, void* user = nullptr);
  /// Moves, turns or resizes a proxy, which becomes a box if it was not; false for a stale id.
  bool SetBox(ProxyId id, const Box& box);
  /// Moves or resizes a proxy, which becomes a circle if it was not; false for a stale id.
  bool SetCircle(ProxyId id, const Circle& circle);
  /// Moves a proxy to another layer; false for a stale id or a layer outside 0..31.
  bool SetLayer(ProxyId id, int layer);
  /// Lets a proxy take part in casts or not; false for a stale id.
  bool SetEnabled(ProxyId id, bool enabled);
  /// Removes a proxy; its id goes stale. False for a stale id.
  bool Remove(ProxyId id);

  /// Whether the id names a live proxy.
  bool Contains(ProxyId id) const;
  /// The user pointer of a proxy; null for a stale id.
  void* User(ProxyId id) const;
  /// The layer of a proxy; -1 for a stale id.
  int Layer(ProxyId id) const;
  /// Whether a proxy takes part in casts; false for a stale id.
  bool IsEnabled(ProxyId id) const;
  /// The number of live proxies.
  size_t Count() const { return count_; }

  /// The nearest hit of a circle of `radius` moved from `origin` along `direction` over `distance`, against
  /// the enabled proxies on the layers of `layerMask` (bit n for layer n).
  std::optional<CastHit> CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                    uint32_t layerMask) const;
  /// The nearest hit of a ray: a circle cast of radius 0.
  std::optional<CastHit> RayCast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) const;

 private:
  enum class Kind : uint8_t { kBox, kCircle };
  struct Proxy {
    PlacedBox box;
    PlacedCircle circle;
    void* user = nullptr;
    uint32_t layerBit = 0;
    uint32_t generation = 1;
    Kind kind = Kind::kBox;
    bool live = false;
    bool enabled = false;
    bool finite = false;
  };

  ProxyId Add(int layer, void* user);
  Proxy* Find(ProxyId id);
  const Proxy* Find(ProxyId id) const;
  // Refiles a proxy in the grid after its shape changed.
  void Refile(uint32_t index);

  std::vector<Proxy> proxies_;
  std::vector<uint32_t> free_;
  size_t count_ = 0;
  UniformGrid grid_;
};

}  // namespace engine::physics
