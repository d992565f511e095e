#include "skills/attribute/five_charges.h"

#include "core/saturating_math.h"
#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 闪电五连Data::Merge(const 闪电五连Data& b) {
  属性百分比 = SaturatingMath::Add(属性百分比, b.属性百分比);
}

CV_CLASS(闪电五连Data, SkillData) {
  f.Field("属性百分比", &闪电五连Data::属性百分比);
}

void 闪电五连::SkillBody(小球* _小球, const SkillArgs&) {
  if (num <= 0) return;
  const auto d = WorkingRecord(_闪电五连Data);
  if (!d) return;
  const float gain = 1.f + Percent(d->属性百分比);
  ::小球属性& a = _小球->小球属性;
  a.攻击力 = SaturatingMath::Add(a.攻击力, Trunc(gain * static_cast<float>(a.攻击力)));
  a.速度 = SaturatingMath::Add(a.速度, Trunc(gain * static_cast<float>(a.速度)));
  num = num - 1;
}

CV_CLASS(闪电五连, SkillBase) {
  f.Field("_闪电五连Data", &闪电五连::_闪电五连Data);
}
