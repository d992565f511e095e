#include "skills/attribute/follow_on_data.h"

#include "core/saturating_math.h"
#include "engine/serialize.h"

void 芝麻开花Data::Add(const SkillData& b) {
  // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
  const auto* other = dynamic_cast<const 芝麻开花Data*>(&b);
  if (!other) return;
  前一个小球属性百分比 = SaturatingMath::Add(前一个小球属性百分比, other->前一个小球属性百分比);
}

CV_CLASS(芝麻开花Data, SkillData) {
  f("前一个小球属性百分比", &芝麻开花Data::前一个小球属性百分比);
}
