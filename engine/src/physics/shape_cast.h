// The narrow phase: exact sweeps of a circle (or a point) against one placed box or circle.
#pragma once

#include <optional>

#include "engine/base/math.h"
#include "physics/shapes.h"

namespace engine::physics {

/// A cast that starts overlapping a shape by less than this still counts as touching it, so that a caster
/// resting on a surface (within float rounding of it) bounces off that surface instead of reversing.
inline constexpr float kTouchTolerance = 1e-5f;

/// An axis-aligned bounding box.
struct Aabb {
  Vec2 min, max;
};

/// A box in world space: centre, half extents and the cosine and sine of its turn.
struct PlacedBox {
  Vec2 center;
  Vec2 half;
  float cos = 1, sin = 0;
};

/// A circle in world space.
struct PlacedCircle {
  Vec2 center;
  float radius = 0;
};

/// A circle of `radius` (0 for a ray) moving from `origin` along the unit vector `direction`.
struct Sweep {
  Vec2 origin;
  Vec2 direction;
  float radius = 0;
};

/// Where a sweep first touches a shape: how far the centre travelled, the contact point on the shape's
/// outline and the shape's unit outward normal there.
struct SweepHit {
  float distance;
  Vec2 point;
  Vec2 normal;
};

/// The world placement of a box; a turn by a whole multiple of 90 degrees is exact.
PlacedBox Place(const Box& box);
/// The world placement of a circle.
PlacedCircle Place(const Circle& circle);

/// The bounds of a placed box.
Aabb Bounds(const PlacedBox& box);
/// The bounds of a placed circle.
Aabb Bounds(const PlacedCircle& circle);

/// The first contact of the sweep with the box within `maxDistance` (inclusive), if any. A sweep that
/// starts inside the box hits at distance 0 with the normal opposite to its direction; one that starts
/// touching it hits at 0 with the surface normal when it moves into the box, and not at all otherwise.
std::optional<SweepHit> SweepBox(const Sweep& sweep, const PlacedBox& box, float maxDistance);
/// The same against a circle.
std::optional<SweepHit> SweepCircle(const Sweep& sweep, const PlacedCircle& circle, float maxDistance);

}  // namespace engine::physics
