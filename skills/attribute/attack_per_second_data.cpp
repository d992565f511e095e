#include "skills/attribute/attack_per_second_data.h"

#include "core/saturating_math.h"
#include "engine/serialize.h"

void 韬光养晦Data::Add(const SkillData& b) {
  // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
  const auto* other = dynamic_cast<const 韬光养晦Data*>(&b);
  if (!other) return;
  攻击力增加百分比 = SaturatingMath::Add(攻击力增加百分比, other->攻击力增加百分比);
}

CV_CLASS(韬光养晦Data, SkillData) {
  f("攻击力增加百分比", &韬光养晦Data::攻击力增加百分比);
}
