#include "skills/attribute/attack_per_second.h"

#include "core/saturating_math.h"
#include "engine/loop/time.h"
#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 韬光养晦Data::Merge(const 韬光养晦Data& b) {
  攻击力增加百分比 = SaturatingMath::Add(攻击力增加百分比, b.攻击力增加百分比);
}

CV_CLASS(韬光养晦Data, SkillData) {
  f.Field("攻击力增加百分比", &韬光养晦Data::攻击力增加百分比);
}

void 韬光养晦::SkillBody(小球* _小球, const SkillArgs&) {
  // Built on the waiting calls too: every firing takes its own record merged with the accumulated one.
  const auto d = WorkingRecord(_韬光养晦Data);
  if (!d) return;
  if (需要等待的时间 > 0) {
    需要等待的时间 -= engine::Time::DeltaTime();
    return;
  }
  int& attack = _小球->小球属性.攻击力;
  attack = SaturatingMath::Add(attack, Trunc(Percent(d->攻击力增加百分比) * static_cast<float>(attack)));
  需要等待的时间 = 1;
}

CV_CLASS(韬光养晦, SkillBase) {
  f.Field("_韬光养晦Data", &韬光养晦::_韬光养晦Data);
}
