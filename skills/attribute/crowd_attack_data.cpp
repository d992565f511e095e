#include "skills/attribute/crowd_attack_data.h"

#include "core/saturating_math.h"
#include "engine/serialize.h"

void 聚沙成塔Data::Add(const SkillData& b) {
  // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
  const auto* other = dynamic_cast<const 聚沙成塔Data*>(&b);
  if (!other) return;
  加成比例 = SaturatingMath::Add(加成比例, other->加成比例);
}

CV_CLASS(聚沙成塔Data, SkillData) {
  f("加成比例", &聚沙成塔Data::加成比例);
}
