#include "skills/attribute/five_charges_data.h"

#include "core/saturating_math.h"
#include "engine/serialize.h"

void 闪电五连Data::Add(const SkillData& b) {
  // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
  const auto* other = dynamic_cast<const 闪电五连Data*>(&b);
  if (!other) return;
  属性百分比 = SaturatingMath::Add(属性百分比, other->属性百分比);
}

CV_CLASS(闪电五连Data, SkillData) {
  f("属性百分比", &闪电五连Data::属性百分比);
}
