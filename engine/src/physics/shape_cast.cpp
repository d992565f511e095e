#include "physics/shape_cast.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {

struct Turn {
  float cos = 1, sin = 0;
  Vec2 Apply(Vec2 v) const { return {cos * v.x - sin * v.y, sin * v.x + cos * v.y}; }
  Vec2 Undo(Vec2 v) const { return {cos * v.x + sin * v.y, -sin * v.x + cos * v.y}; }
};

// Whole quarter turns are exact so that a box turned by 90 degrees is the same box with its sides swapped.
Turn TurnOf(float degrees) {
  double a = std::fmod(double(degrees), 360.0);
  if (a < 0) a += 360.0;
  if (a == 0) return {1, 0};
  if (a == 90) return {0, 1};
  if (a == 180) return {-1, 0};
  if (a == 270) return {0, -1};
  double rad = a * 3.14159265358979323846 / 180.0;
  return {float(std::cos(rad)), float(std::sin(rad))};
}

float SignOf(float v) {
  return v < 0 ? -1.f : 1.f;
}

// The unit vector of v; `fallback` when v is too short to have a direction.
Vec2 UnitOr(Vec2 v, Vec2 fallback) {
  float len = v.Length();
  return len > 1e-30f ? v / len : fallback;
}

}  // namespace

PlacedBox Place(const Box& box) {
  Turn turn = TurnOf(box.angle);
  return {box.position + turn.Apply(box.offset),
          {std::fabs(box.size.x) * 0.5f, std::fabs(box.size.y) * 0.5f},
          turn.cos,
          turn.sin};
}

PlacedCircle Place(const Circle& circle) {
  Turn turn = TurnOf(circle.angle);
  return {circle.position + turn.Apply(circle.offset), std::fabs(circle.radius)};
}

Aabb Bounds(const PlacedBox& box) {
  float c = std::fabs(box.cos), s = std::fabs(box.sin);
  Vec2 ext{c * box.half.x + s * box.half.y, s * box.half.x + c * box.half.y};
  return {box.center - ext, box.center + ext};
}

Aabb Bounds(const PlacedCircle& circle) {
  Vec2 ext{circle.radius, circle.radius};
  return {circle.center - ext, circle.center + ext};
}

std::optional<SweepHit> SweepBox(const Sweep& sweep, const PlacedBox& box, float maxDistance) {
  // Work in the box's frame, where it spans [-h, h]; the sweep hits the box when its centre reaches the box
  // grown by the radius: two side bands and four corner discs.
  const Turn turn{box.cos, box.sin};
  const Vec2 o = turn.Undo(sweep.origin - box.center);
  const Vec2 d = turn.Undo(sweep.direction);
  const Vec2 h = box.half;
  const float r = sweep.radius;
  auto toWorldPoint = [&](Vec2 p) { return box.center + turn.Apply(p); };

  // Start: how far the centre lies outside (or inside) the box itself.
  const float qx = std::fabs(o.x) - h.x, qy = std::fabs(o.y) - h.y;
  const Vec2 faceNormal = qx > qy ? Vec2{SignOf(o.x), 0} : Vec2{0, SignOf(o.y)};
  const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  // Most sweeps start well clear of the box; only the others need the signed distance itself.
  if (ox * ox + oy * oy <= r * r) {
    const float signedDistance = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f);
    Vec2 point, normal;
    if (qx > 0 || qy > 0) {
      point = {std::clamp(o.x, -h.x, h.x), std::clamp(o.y, -h.y, h.y)};
      normal = UnitOr(o - point, faceNormal);
    } else {
      // The centre is inside the box: the nearest point of its outline lies on the nearest side.
      point = qx > qy ? Vec2{faceNormal.x * h.x, o.y} : Vec2{o.x, faceNormal.y * h.y};
      normal = faceNormal;
    }
    if (signedDistance < r - kTouchTolerance) return SweepHit{0, toWorldPoint(point), -sweep.direction};
    if (Dot(d, normal) < 0) return SweepHit{0, toWorldPoint(point), turn.Apply(normal)};
    // Touching and moving along or away: a convex shape cannot be met again.
    return std::nullopt;
  }

  // Slabs of the grown box.
  const float ex = h.x + r, ey = h.y + r;
  float tEnter = -INFINITY, tExit = INFINITY;
  int enterAxis = 0;
  const float oa[2] = {o.x, o.y}, da[2] = {d.x, d.y}, ea[2] = {ex, ey};
  for (int i = 0; i < 2; ++i) {
    // A direction this close to parallel moves the centre by nothing measurable across any float distance.
    if (std::fabs(da[i]) < 1e-20f) {
      if (std::fabs(oa[i]) > ea[i]) return std::nullopt;
      continue;
    }
    float t0 = (-ea[i] - oa[i]) / da[i], t1 = (ea[i] - oa[i]) / da[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > tEnter) {
      tEnter = t0;
      enterAxis = i;
    }
    tExit = std::min(tExit, t1);
  }
  if (tEnter > tExit || tExit < 0 || tEnter > maxDistance) return std::nullopt;

  const Vec2 at = o + d * std::max(tEnter, 0.f);
  if (std::fabs(at.x) > h.x && std::fabs(at.y) > h.y) {
    // Entering through a corner region: the corner's disc decides; a line that misses it leaves the grown
    // box again through the same corner region, since the disc covers both borders to the side bands.
    const Vec2 corner{SignOf(at.x) * h.x, SignOf(at.y) * h.y};
    const Vec2 m = o - corner;
    const float b = Dot(m, d);
    if (b >= 0) return std::nullopt;
    const Vec2 across = m - d * b;
    const float disc = r * r - Dot(across, across);
    if (disc < 0) return std::nullopt;
    // (|m|^2 - r^2) / (-b + sqrt(disc)) is the nearer root without the cancellation of -b - sqrt(disc).
    const float mLen = m.Length();
    const float t = std::max((mLen - r) * (mLen + r) / (-b + std::sqrt(disc)), 0.f);
    if (t > maxDistance) return std::nullopt;
    const Vec2 entryNormal = enterAxis == 0 ? Vec2{-SignOf(d.x), 0} : Vec2{0, -SignOf(d.y)};
    const Vec2 normal = UnitOr(m + d * t, entryNormal);
    return SweepHit{t, toWorldPoint(corner), turn.Apply(normal)};
  }
  if (tEnter < 0) {
    // Already within a side band although the start test said outside: only rounding gets here, so treat it
    // as touching that side.
    if (Dot(d, faceNormal) < 0) return SweepHit{0, toWorldPoint(at - faceNormal * r), turn.Apply(faceNormal)};
    return std::nullopt;
  }
  const Vec2 normal = enterAxis == 0 ? Vec2{-SignOf(d.x), 0} : Vec2{0, -SignOf(d.y)};
  return SweepHit{tEnter, toWorldPoint(at - normal * r), turn.Apply(normal)};
}

std::optional<SweepHit> SweepCircle(const Sweep& sweep, const PlacedCircle& circle, float maxDistance) {
  const Vec2 d = sweep.direction;
  const Vec2 m = sweep.origin - circle.center;
  const float reach = circle.radius + sweep.radius;
  const float dist = m.Length();
  if (dist <= reach) {
    const Vec2 normal = UnitOr(m, -d);
    const Vec2 point = circle.center + normal * circle.radius;
    if (dist < reach - kTouchTolerance) return SweepHit{0, point, -d};
    if (Dot(d, normal) < 0) return SweepHit{0, point, normal};
    return std::nullopt;
  }
  const float b = Dot(m, d);
  if (b >= 0) return std::nullopt;
  const Vec2 across = m - d * b;
  const float disc = reach * reach - Dot(across, across);
  if (disc < 0) return std::nullopt;
  const float t = std::max((dist - reach) * (dist + reach) / (-b + std::sqrt(disc)), 0.f);
  if (t > maxDistance) return std::nullopt;
  const Vec2 normal = UnitOr(m + d * t, -d);
  return SweepHit{t, circle.center + normal * circle.radius, normal};
}

}  // namespace engine::physics
