#include "skills/block_strike/row_strike_data.h"

#include <algorithm>

#include "core/saturating_math.h"
#include "engine/serialize.h"

void 横击Data::Add(const SkillData& b) {
  // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
  const auto* other = dynamic_cast<const 横击Data*>(&b);
  if (!other) return;
  横击范围 = std::min(8, SaturatingMath::Add(横击范围, other->横击范围));
}

CV_CLASS(横击Data, SkillData) {
  f("横击范围", &横击Data::横击范围);
}
