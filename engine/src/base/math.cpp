#include "engine/base/math.h"

#include <algorithm>

namespace engine {

namespace {
Quat AxisAngle(float ax, float ay, float az, float degrees) {
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {ax * s, ay * s, az * s, std::cos(half)};
}

float Wrap360(float deg) {
  float r = std::fmod(deg, 360.f);
  if (r < 0) r += 360.f;
  if (r >= 360.f) r -= 360.f;
  return r;
}
}  // namespace

Quat Quat::Euler(Vec3 d) {
  // z first, then x, then y: q = qy * qx * qz.
  return AxisAngle(0, 1, 0, d.y) * AxisAngle(1, 0, 0, d.x) * AxisAngle(0, 0, 1, d.z);
}

Vec3 Quat::Rotate(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = Cross(u, v) * 2.f;
  return v + t * w + Cross(u, t);
}

Vec3 Quat::ToEuler() const {
  // Matrix entries of the rotation, for the z-x-y decomposition.
  float r12 = 2 * (y * z - w * x);
  float r02 = 2 * (x * z + w * y);
  float r22 = 1 - 2 * (x * x + y * y);
  float r10 = 2 * (x * y + w * z);
  float r11 = 1 - 2 * (x * x + z * z);
  float sx = std::clamp(-r12, -1.f, 1.f);
  float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {
    // Gimbal lock: fold the whole turn into y.
    float r00 = 1 - 2 * (y * y + z * z);
    float r20 = 2 * (x * z - w * y);
    ey = std::atan2(-r20, r00);
    ez = 0;
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

}  // namespace engine
