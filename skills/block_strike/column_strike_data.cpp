#include "skills/block_strike/column_strike_data.h"

#include <algorithm>

#include "core/saturating_math.h"
#include "engine/serialize.h"

void 纵打Data::Add(const SkillData& b) {
  // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
  const auto* other = dynamic_cast<const 纵打Data*>(&b);
  if (!other) return;
  纵打范围 = std::min(14, SaturatingMath::Add(纵打范围, other->纵打范围));
}

CV_CLASS(纵打Data, SkillData) {
  f("纵打范围", &纵打Data::纵打范围);
}
