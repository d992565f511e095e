#include "skills/attack_per_second.h"

#include "engine/serialize.h"
#include "engine/time.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 韬光养晦::SkillBody(小球* _小球, const SkillArgs&) {
  // The working record is built on the waiting calls too, as on every call of a skill with a record.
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
  f("_韬光养晦Data", &韬光养晦::_韬光养晦Data);
}
