// The turret's aim line and its ray tracer.
#include <algorithm>
#include <cmath>

#include "engine/scene/layers.h"
#include "engine/physics/physics.h"
#include "engine/loop/time.h"
#include "engine/scene/transform.h"
#include "gameplay/turret.h"

namespace {
uint32_t AimMask() {
  static const uint32_t mask = engine::LayerMask::GetMask({"Wall", "Cube"});
  return mask;
}
}  // namespace

void 炮台::瞄准辅助() {
  Positions.clear();
  engine::Transform& t = GetTransform();
  engine::Vec3 p = t.Position();
  engine::Vec3 d = t.Up();
  Positions.push_back(p);
  float remaining = 瞄准距离;
  int bounces = 1;
  // The step follows the frame time; at least kMinAimStep (also for a frame time of 0 or NaN), so the loop
  // always uses up the length.
  float step = engine::Time::DeltaTime() * 10.f;
  if (!(step >= kMinAimStep)) step = kMinAimStep;
  do {
    engine::RaycastHit2D hit =
        engine::Physics2D::CircleCast({p.x, p.y}, kAimCastRadius, {d.x, d.y}, step, AimMask());
    if (bounces > 0 && hit) {
      Positions.push_back({hit.point.x, hit.point.y, 0});
      const engine::Vec2 n = hit.normal;
      const float dn = d.x * n.x + d.y * n.y;
      d = {d.x - 2 * dn * n.x, d.y - 2 * dn * n.y, 0};
      bounces -= 1;
    } else {
      p = p + d.Normalized() * step;
    }
    remaining -= step;
  } while (remaining > 0);
  if (engine::Distance(Positions.back(), p) >= 0.6f) Positions.push_back(p);
  if (engine::LineRenderer* line = _LineRenderer.Get()) line->SetPositions(Positions);
}

void 炮台::GetRay(engine::Vec2 pos, engine::Vec2 direction, float length) {
  for (int reflections = 0;; ++reflections) {
    engine::RaycastHit2D hit = engine::Physics2D::Raycast(pos, direction, length, AimMask());
    if (!hit) {
      const engine::Vec2 end = pos + direction * length;
      Positions.push_back({end.x, end.y, 0});
      return;
    }
    Positions.push_back({hit.point.x, hit.point.y, 0});
    // A ray that starts inside a collider meets it at once and would turn back and forth in place forever.
    if (hit.distance <= 0) return;
    length -= engine::Distance(pos, hit.point);
    if (length <= 0 || reflections >= kMaxRayReflections) return;
    const engine::Vec2 n = hit.normal;
    direction = direction - n * (2 * engine::Dot(direction, n));
    pos = hit.point + direction * 0.01f;
  }
}
