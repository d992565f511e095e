#include "skills/block_strike/tough_block_strike_data.h"

#include "core/saturating_math.h"
#include "engine/serialize.h"

void 以柔克刚Data::Add(const SkillData& b) {
  // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
  const auto* other = dynamic_cast<const 以柔克刚Data*>(&b);
  if (!other) return;
  大于我多少倍 = SaturatingMath::Add(大于我多少倍, other->大于我多少倍);
  造成敌人当前百分比伤害 = SaturatingMath::Add(造成敌人当前百分比伤害, other->造成敌人当前百分比伤害);
}

CV_CLASS(以柔克刚Data, SkillData) {
  f("大于我多少倍", &以柔克刚Data::大于我多少倍)("造成敌人当前百分比伤害",
                                                 &以柔克刚Data::造成敌人当前百分比伤害);
}
