#include "skills/attribute/follow_on.h"

#include "core/saturating_math.h"
#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 芝麻开花Data::Merge(const 芝麻开花Data& b) {
  前一个小球属性百分比 = SaturatingMath::Add(前一个小球属性百分比, b.前一个小球属性百分比);
}

CV_CLASS(芝麻开花Data, SkillData) {
  f.Field("前一个小球属性百分比", &芝麻开花Data::前一个小球属性百分比);
}

void 芝麻开花::SkillBody(小球* _小球, const SkillArgs&) {
  const auto d = WorkingRecord(_芝麻开花Data);
  if (!d) return;
  const 小球* newest = NewestLiveBall();
  if (!newest) return;
  // All three read first: at timings where the newest live ball is this one, it gains from its old values.
  const ::小球属性& o = newest->小球属性;
  const int oAttack = o.攻击力, oSpeed = o.速度;
  const float oDuration = o.持续时间;
  const float p = Percent(d->前一个小球属性百分比);
  ::小球属性& a = _小球->小球属性;
  a.攻击力 = SaturatingMath::Add(a.攻击力, Trunc(p * static_cast<float>(oAttack)));
  a.速度 = SaturatingMath::Add(a.速度, Trunc(p * static_cast<float>(oSpeed)));
  a.持续时间 = a.持续时间 + static_cast<float>(Trunc(oDuration * p));
}

CV_CLASS(芝麻开花, SkillBase) {
  f.Field("_芝麻开花Data", &芝麻开花::_芝麻开花Data);
}
