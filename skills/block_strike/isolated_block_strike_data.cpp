#include "skills/block_strike/isolated_block_strike_data.h"

#include "core/saturating_math.h"
#include "engine/serialize.h"

void 孤立无援Data::Add(const SkillData& b) {
  // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
  const auto* other = dynamic_cast<const 孤立无援Data*>(&b);
  if (!other) return;
  额外伤害百分比 = SaturatingMath::Add(额外伤害百分比, other->额外伤害百分比);
}

CV_CLASS(孤立无援Data, SkillData) {
  f("额外伤害百分比", &孤立无援Data::额外伤害百分比);
}
