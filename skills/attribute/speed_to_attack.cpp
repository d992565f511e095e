#include "skills/attribute/speed_to_attack.h"

#include "core/saturating_math.h"
#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 唯快不破Data::Merge(const 唯快不破Data& b) {
  速度转伤害伤百分比 = SaturatingMath::Add(速度转伤害伤百分比, b.速度转伤害伤百分比);
}

CV_CLASS(唯快不破Data, SkillData) {
  f.Field("速度转伤害伤百分比", &唯快不破Data::速度转伤害伤百分比);
}

void 唯快不破::SkillBody(小球* _小球, const SkillArgs&) {
  ::小球属性& a = _小球->小球属性;
  // Taken before the working record: an attack of 0 leaves the base for a later firing.
  if (开始时攻击力 == 0) 开始时攻击力 = a.攻击力;
  const auto d = WorkingRecord(_唯快不破Data);
  if (!d) return;
  a.攻击力 =
      Trunc(Percent(d->速度转伤害伤百分比) * static_cast<float>(a.速度) + static_cast<float>(开始时攻击力));
}

CV_CLASS(唯快不破, SkillBase) {
  f.Field("_唯快不破Data", &唯快不破::_唯快不破Data);
}
