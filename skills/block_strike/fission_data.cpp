#include "skills/block_strike/fission_data.h"

#include "core/saturating_math.h"
#include "engine/serialize.h"

void 裂变Data::Add(const SkillData& b) {
  // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
  const auto* other = dynamic_cast<const 裂变Data*>(&b);
  if (!other) return;
  裂变个数 = SaturatingMath::Add(裂变个数, other->裂变个数);
}

CV_CLASS(裂变Data, SkillData) {
  f("裂变个数", &裂变Data::裂变个数);
}
