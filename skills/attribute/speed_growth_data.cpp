#include "skills/attribute/speed_growth_data.h"

#include "core/saturating_math.h"
#include "engine/serialize.h"

void 神速迅疾Data::Add(const SkillData& b) {
  // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
  const auto* other = dynamic_cast<const 神速迅疾Data*>(&b);
  if (!other) return;
  加速百分比 = SaturatingMath::Add(加速百分比, other->加速百分比);
}

CV_CLASS(神速迅疾Data, SkillData) {
  f("加速百分比", &神速迅疾Data::加速百分比);
}
