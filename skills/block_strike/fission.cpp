#include "skills/block_strike/fission.h"

#include <cmath>
#include <numbers>

#include "core/saturating_math.h"
#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 裂变Data::Merge(const 裂变Data& b) {
  裂变个数 = SaturatingMath::Add(裂变个数, b.裂变个数);
}

CV_CLASS(裂变Data, SkillData) {
  f.Field("裂变个数", &裂变Data::裂变个数);
}

void 裂变::SkillBody(小球* _小球, const SkillArgs&) {
  const auto d = WorkingRecord(_裂变Data);
  if (!d) return;
  const int n = d->裂变个数;
  if (n < 1) return;
  // Whole degrees per step: 7 balls are 51 degrees apart, not 51.43.
  const float step = static_cast<float>(360 / n);
  constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.f;
  for (int i = 0; i < n; ++i) {
    炮台* turret = 炮台::Instance();
    if (!turret) return;
    const float a = (static_cast<float>(i) + 0.5f) * step - 180.f;
    const engine::Vec2 u = _小球->小球属性.Direction.Normalized();
    const float c = std::cos(a * kRadiansPerDegree), s = std::sin(a * kRadiansPerDegree);
    const engine::Vec3 v{u.x * c - u.y * s, u.x * s + u.y * c, 0};
    turret->SpawnBall(_小球->GetTransform().Position(), FunctionLibrary::DeepCopy(_小球->小球属性), v);
  }
}

CV_CLASS(裂变, SkillBase) {
  f.Field("_裂变Data", &裂变::_裂变Data);
}
