#include "skills/attribute/lead_ball_data.h"

#include <algorithm>

#include "core/saturating_math.h"
#include "engine/serialize.h"

void 众星捧月Data::Add(const SkillData& b) {
  // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
  const auto* other = dynamic_cast<const 众星捧月Data*>(&b);
  if (!other) return;
  增伤百分比 = SaturatingMath::Add(增伤百分比, other->增伤百分比);
  减伤百分比 = std::max(0, SaturatingMath::Add(减伤百分比, other->减伤百分比));
}

CV_CLASS(众星捧月Data, SkillData) {
  f("增伤百分比", &众星捧月Data::增伤百分比)("减伤百分比", &众星捧月Data::减伤百分比);
}
