#include "skills/attribute/speed_to_attack_data.h"

#include "core/saturating_math.h"
#include "engine/serialize.h"

void 唯快不破Data::Add(const SkillData& b) {
  // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
  const auto* other = dynamic_cast<const 唯快不破Data*>(&b);
  if (!other) return;
  速度转伤害伤百分比 = SaturatingMath::Add(速度转伤害伤百分比, other->速度转伤害伤百分比);
}

CV_CLASS(唯快不破Data, SkillData) {
  f("速度转伤害伤百分比", &唯快不破Data::速度转伤害伤百分比);
}
