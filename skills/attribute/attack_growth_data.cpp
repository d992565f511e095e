#include "skills/attribute/attack_growth_data.h"

#include "core/saturating_math.h"
#include "engine/serialize.h"

void 愈战愈勇Data::Add(const SkillData& b) {
  // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
  const auto* other = dynamic_cast<const 愈战愈勇Data*>(&b);
  if (!other) return;
  增伤百分比 = SaturatingMath::Add(增伤百分比, other->增伤百分比);
}

CV_CLASS(愈战愈勇Data, SkillData) {
  f("增伤百分比", &愈战愈勇Data::增伤百分比);
}
