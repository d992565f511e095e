#include "skills/attribute/legacy_data.h"

#include "core/saturating_math.h"
#include "engine/serialize.h"

void 薪火相传Data::Add(const SkillData& b) {
  // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
  const auto* other = dynamic_cast<const 薪火相传Data*>(&b);
  if (!other) return;
  属性百分比 = SaturatingMath::Add(属性百分比, other->属性百分比);
}

CV_CLASS(薪火相传Data, SkillData) {
  f("属性百分比", &薪火相传Data::属性百分比);
}
