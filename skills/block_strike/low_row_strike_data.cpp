#include "skills/block_strike/low_row_strike_data.h"

#include "core/saturating_math.h"
#include "engine/serialize.h"

void 专打精锐Data::Add(const SkillData& b) {
  // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
  const auto* other = dynamic_cast<const 专打精锐Data*>(&b);
  if (!other) return;
  超出行数 = SaturatingMath::Add(超出行数, other->超出行数);
  额外伤害百分比 = SaturatingMath::Add(额外伤害百分比, other->额外伤害百分比);
}

CV_CLASS(专打精锐Data, SkillData) {
  f("超出行数", &专打精锐Data::超出行数)("额外伤害百分比", &专打精锐Data::额外伤害百分比);
}
