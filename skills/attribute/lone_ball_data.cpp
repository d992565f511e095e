#include "skills/attribute/lone_ball_data.h"

#include "core/saturating_math.h"
#include "engine/serialize.h"

void 单枪匹马Data::Add(const SkillData& b) {
  // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
  const auto* other = dynamic_cast<const 单枪匹马Data*>(&b);
  if (!other) return;
  属性倍数 = SaturatingMath::Add(属性倍数, other->属性倍数);
}

CV_CLASS(单枪匹马Data, SkillData) {
  f("属性倍数", &单枪匹马Data::属性倍数);
}
