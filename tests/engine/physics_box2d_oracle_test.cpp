// Our casts against Box2D's over random scenes, and both against an exact numerical search.
//
// How Box2D is asked, and what its answers are worth:
// - Rays go to b2Shape::RayCast, which is analytic (and ignores the polygon skin), so rays agree to float
//   rounding. Box2D reports nothing for a ray starting inside a shape; b2Shape::TestPoint finds those.
// - Circles of radius r go to b2ShapeCast (GJK ray cast). It raises every proxy radius to at least
//   b2_polygonRadius and stops when the cores are (sum of radii - b2_polygonRadius) apart. A box proxy built
//   with radius 0 is raised by exactly that skin, so its target separation is exactly r; a circle proxy is
//   built with radius (its radius + b2_polygonRadius) for the same reason. Casts keep r >= 0.05, well above
//   the skin, so the raising never applies to the moving circle.
// - b2ShapeCast stops once the separation is within tol = 0.5 * b2_linearSlop of its target. Along the path
//   that is a distance error of up to tol over the cosine of the angle of incidence (d . -n).
// - Its normal is the direction of the last GJK simplex point, which at that tolerance may still be a box
//   corner near the contact rather than the face: a point at distance r from a face lies within tol of
//   r from corners up to an angle of about sqrt(2 tol / r) away, so its normals are good to that angle
//   (plus the distance error over r for a contact on a corner).
// - A start that overlaps a shape, or lies within tol of touching it, is an initial overlap to b2ShapeCast,
//   which then reports no hit; b2Distance on the cores tells those, and they count as a hit at distance 0
//   whose normal Box2D does not give.
//
// What the comparison found (this seed, 12,000 casts, before any change to the kernel):
// - Our casts agree with the exact search in every cast: distance within 1e-4 along the normal, normals
//   within 2e-3.
// - Box2D strays beyond the bounds above in 5 casts. In each the exact search sides with ours, and Box2D's
//   answer is the exact one for a radius larger by tol: a path that passes a shape within tol without
//   touching it, or a start within tol of a shape it moves away from, is a hit to b2ShapeCast.
// - With its normals held to 2e-3 as well, some fifty more casts differed: all Box2D normals within the
//   sqrt(2 tol / r) above, the exact search again agreeing with ours.
// Box2D's bounds alone are too loose to catch a small fault in corner normals (a 1% error there shows in
// few casts against Box2D but in hundreds against the exact search), hence the exact check on every cast.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_common.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_polygon_shape.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "physics/world.h"

namespace engine::physics {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kBox2DSeparationTolerance = 0.5f * b2_linearSlop;

struct SceneShape {
  bool isBox;
  Box box;
  Circle circle;
};

struct Answer {
  bool hit = false;
  double distance = 0;
  Vec2 normal;
  int shape = -1;
  bool normalKnown = true;
};

// ---- Exact search: the signed distance from a point to a shape is convex along a line, so its minimum and
// the first crossing of the cast radius are found by ternary search and bisection, in double.
struct DVec {
  double x, y;
};

double SignedDistance(const SceneShape& s, DVec p, DVec* outward) {
  if (s.isBox) {
    const double a = double(s.box.angle) * kPi / 180, c = std::cos(a), sn = std::sin(a);
    const double cx = double(s.box.position.x) + c * s.box.offset.x - sn * s.box.offset.y;
    const double cy = double(s.box.position.y) + sn * s.box.offset.x + c * s.box.offset.y;
    const double rx = p.x - cx, ry = p.y - cy;
    const double lx = c * rx + sn * ry, ly = -sn * rx + c * ry;
    const double hx = std::fabs(s.box.size.x) / 2, hy = std::fabs(s.box.size.y) / 2;
    const double qx = std::fabs(lx) - hx, qy = std::fabs(ly) - hy;
    const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    const double outside = std::hypot(ox, oy);
    if (outward) {
      // On the outline itself (a ray's contact) the normal is that of the nearer side.
      double nx = qx > qy ? std::copysign(1.0, lx) : 0, ny = qx > qy ? 0 : std::copysign(1.0, ly);
      if (outside > 1e-7) nx = std::copysign(ox, lx) / outside, ny = std::copysign(oy, ly) / outside;
      *outward = {c * nx - sn * ny, sn * nx + c * ny};
    }
    return outside + std::min(std::max(qx, qy), 0.0);
  }
  const double dx = p.x - double(s.circle.position.x), dy = p.y - double(s.circle.position.y);
  const double len = std::hypot(dx, dy);
  if (outward && len > 0) *outward = {dx / len, dy / len};
  return len - std::fabs(double(s.circle.radius));
}

Answer ExactCast(const std::vector<SceneShape>& shapes, Vec2 origin, Vec2 dir, float radius,
                 float maxDistance) {
  Answer best;
  for (int i = 0; i < int(shapes.size()); ++i) {
    auto f = [&](double t) {
      return SignedDistance(shapes[size_t(i)], {origin.x + dir.x * t, origin.y + dir.y * t}, nullptr) -
             radius;
    };
    double t = 0;
    if (f(0) > 0) {
      double lo = 0, hi = maxDistance;
      for (int k = 0; k < 90; ++k) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (f(m1) < f(m2)) {
          hi = m2;
        } else {
          lo = m1;
        }
      }
      const double tMin = (lo + hi) / 2;
      if (f(tMin) > 0) continue;
      lo = 0, hi = tMin;
      for (int k = 0; k < 70; ++k) {
        const double mid = (lo + hi) / 2;
        if (f(mid) > 0) {
          lo = mid;
        } else {
          hi = mid;
        }
      }
      t = hi;
    }
    if (best.hit && best.distance <= t) continue;
    best.hit = true;
    best.distance = t;
    best.shape = i;
    DVec n{-dir.x, -dir.y};
    if (t > 0 || f(0) > -kTouchTolerance) {
      SignedDistance(shapes[size_t(i)], {origin.x + dir.x * t, origin.y + dir.y * t}, &n);
    }
    best.normal = {float(n.x), float(n.y)};
  }
  return best;
}

// ---- Box2D, one shape at a time, the nearest kept.
Answer Box2DCast(const std::vector<SceneShape>& shapes, Vec2 origin, Vec2 dir, float radius,
                 float maxDistance) {
  Answer best;
  const b2Vec2 from(origin.x, origin.y), travel(dir.x * maxDistance, dir.y * maxDistance);
  b2Transform identity;
  identity.SetIdentity();
  for (int i = 0; i < int(shapes.size()); ++i) {
    const SceneShape& s = shapes[size_t(i)];
    b2PolygonShape polygon;
    b2CircleShape circle;
    if (s.isBox) {
      PlacedBox placed = Place(s.box);
      polygon.SetAsBox(std::fabs(s.box.size.x) / 2, std::fabs(s.box.size.y) / 2,
                       b2Vec2(placed.center.x, placed.center.y), s.box.angle * float(kPi / 180));
    } else {
      circle.m_p.Set(s.circle.position.x, s.circle.position.y);
      circle.m_radius = std::fabs(s.circle.radius);
    }
    const b2Shape& shape =
        s.isBox ? static_cast<const b2Shape&>(polygon) : static_cast<const b2Shape&>(circle);
    double t;
    Vec2 normal;
    if (radius == 0) {
      if (shape.TestPoint(identity, from)) {
        t = 0, normal = -dir;
      } else {
        b2RayCastInput in{from, from + travel, 1.f};
        b2RayCastOutput out;
        if (!shape.RayCast(&out, in, identity, 0)) continue;
        t = double(out.fraction) * maxDistance, normal = {out.normal.x, out.normal.y};
      }
    } else {
      b2DistanceProxy target;
      if (s.isBox) {
        target.Set(polygon.m_vertices, polygon.m_count, 0);
      } else {
        target.Set(&circle.m_p, 1, circle.m_radius + b2_polygonRadius);
      }
      const b2Vec2 zero(0, 0);
      b2DistanceInput din;
      din.proxyA.Set(s.isBox ? polygon.m_vertices : &circle.m_p, s.isBox ? polygon.m_count : 1, 0);
      din.proxyB.Set(&zero, 1, 0);
      din.transformA = identity;
      din.transformB.Set(from, 0);
      din.useRadii = false;
      b2SimplexCache cache;
      cache.count = 0;
      b2DistanceOutput dout;
      b2Distance(&dout, &cache, &din);
      const float coreGap = dout.distance - (s.isBox ? 0 : circle.m_radius);
      if (coreGap < radius + kBox2DSeparationTolerance) {
        if (!best.hit || best.distance > 0) best = {true, 0, -dir, i, false};
        continue;
      } else {
        b2ShapeCastInput in;
        in.proxyA = target;
        in.proxyB.Set(&zero, 1, radius);
        in.transformA = identity;
        in.transformB.Set(from, 0);
        in.translationB = travel;
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &in)) continue;
        t = double(out.lambda) * maxDistance, normal = {out.normal.x, out.normal.y};
      }
    }
    if (best.hit && best.distance <= t) continue;
    best = {true, t, normal, i, true};
  }
  return best;
}

// How far an answer may stray from another: a separation error along the path, float slack, and for Box2D's
// normals the angle its GJK tolerance leaves open.
struct Bounds {
  double separation;
  double slack;
  bool gjkNormals;
};

constexpr Bounds kExactBounds{0, 1e-4, false};

bool Agrees(const Answer& a, const Answer& b, Vec2 dir, float radius, const Bounds& bounds) {
  if (a.hit != b.hit) return false;
  if (!a.hit) return true;
  const Answer& known = a.normalKnown ? a : b;
  const double incidence = std::max(-double(Dot(dir, known.normal)), 1e-6);
  const double gap = std::fabs(a.distance - b.distance);
  if (gap > bounds.slack && gap * incidence > bounds.separation + bounds.slack) return false;
  if (a.shape != b.shape || !a.normalKnown || !b.normalKnown || a.distance == 0 || b.distance == 0)
    return true;
  double turn = 2e-3;
  if (bounds.gjkNormals && radius > 0) turn += std::sqrt(2 * bounds.separation / radius) + gap / radius;
  return (a.normal - b.normal).Length() <= turn;
}

// Whether Box2D's answer is the exact one for a radius or a length changed by its tolerance.
bool WithinBox2DTolerance(const std::vector<SceneShape>& shapes, const Answer& box2d, Vec2 origin, Vec2 dir,
                          float radius, float maxDistance, const Bounds& bounds) {
  const float band = float(bounds.separation + bounds.slack);
  for (float r : {radius - band, radius, radius + band}) {
    for (float length : {maxDistance - 50 * band, maxDistance, maxDistance + 50 * band}) {
      if (r < 0 || length < 0) continue;
      if (Agrees(ExactCast(shapes, origin, dir, r, length), box2d, dir, radius, bounds)) return true;
    }
  }
  return false;
}

// Whether our answer is the exact one for a radius or a length changed by float rounding.
bool WithinRounding(const std::vector<SceneShape>& shapes, const Answer& ours, Vec2 origin, Vec2 dir,
                    float radius, float maxDistance) {
  for (float r : {radius - 1e-4f, radius + 1e-4f}) {
    for (float length : {maxDistance - 1e-3f, maxDistance + 1e-3f}) {
      if (r < 0) continue;
      if (Agrees(ExactCast(shapes, origin, dir, r, length), ours, dir, radius, kExactBounds)) return true;
    }
  }
  return false;
}

TEST(PhysicsBox2DOracle, RandomCastsAgreeWithBox2DAndTheExactSearch) {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<float> unit(0, 1);
  auto in = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
  int casts = 0, hits = 0, box2dOutside = 0, oursOffByRounding = 0;
  for (int scene = 0; scene < 120; ++scene) {
    std::vector<SceneShape> shapes;
    World world;
    for (int i = 0; i < 5; ++i) {
      SceneShape s{unit(rng) < 0.65f, {}, {}};
      const Vec2 pos{in(-4, 4), in(-4, 4)};
      if (s.isBox) {
        s.box = Box{pos,
                    {in(0.2f, 3), in(0.2f, 3)},
                    {in(-0.5f, 0.5f), in(-0.5f, 0.5f)},
                    unit(rng) < 0.4f ? 0 : in(-180, 180)};
        world.AddBox(s.box, 0);
      } else {
        s.circle = Circle{pos, in(0.1f, 1.5f), {0, 0}, 0};
        world.AddCircle(s.circle, 0);
      }
      shapes.push_back(s);
    }
    for (int k = 0; k < 100; ++k) {
      const Vec2 origin{in(-7, 7), in(-7, 7)};
      // Half the casts aim near a shape so that most of them hit something.
      const float heading = in(0, 6.2831853f);
      Vec2 aim{std::cos(heading), std::sin(heading)};
      if (unit(rng) < 0.5f) {
        const SceneShape& s = shapes[size_t(unit(rng) * 4.999f)];
        aim = (s.isBox ? s.box.position : s.circle.position) + Vec2{in(-1, 1), in(-1, 1)} - origin;
      }
      const double len = std::hypot(double(aim.x), double(aim.y));
      if (!(len > 1e-5)) continue;
      const Vec2 dir{float(aim.x / len), float(aim.y / len)};
      const float radius = unit(rng) < 0.3f ? 0 : in(0.05f, 1);
      const float distance = in(0.5f, 15);
      ++casts;

      Answer ours;
      if (std::optional<CastHit> hit = world.CircleCast(origin, radius, dir, distance, World::kAllLayers)) {
        ours = {true, hit->distance, hit->normal, int(hit->proxy.index), true};
      }
      hits += ours.hit;
      const Answer exact = ExactCast(shapes, origin, dir, radius, distance);
      const Answer box2d = Box2DCast(shapes, origin, dir, radius, distance);
      auto show = [](const char* name, const Answer& a) {
        return (testing::Message() << " " << name << " " << a.hit << " shape " << a.shape << " at "
                                   << a.distance << " (" << a.normal.x << ", " << a.normal.y << ")")
            .GetString();
      };
      const std::string what =
          (testing::Message() << "scene " << scene << " cast " << k << " radius " << radius).GetString() +
          show("ours", ours) + show("box2d", box2d) + show("exact", exact);

      if (!Agrees(exact, ours, dir, radius, kExactBounds)) {
        ++oursOffByRounding;
        EXPECT_TRUE(WithinRounding(shapes, ours, origin, dir, radius, distance)) << what;
      }
      const Bounds box2dBounds{radius == 0 ? 0.0 : double(kBox2DSeparationTolerance), 2e-4, radius > 0};
      if (!Agrees(ours, box2d, dir, radius, box2dBounds)) {
        ++box2dOutside;
        EXPECT_TRUE(WithinBox2DTolerance(shapes, box2d, origin, dir, radius, distance, box2dBounds)) << what;
      }
    }
  }
  RecordProperty("casts", casts);
  RecordProperty("box2d_outside_bounds", box2dOutside);
  RecordProperty("ours_off_exact_by_rounding", oursOffByRounding);
  EXPECT_GE(casts, 10000);
  EXPECT_GT(hits, casts / 3);
}

}  // namespace
}  // namespace engine::physics
