#include "skills/block_strike/splash_data.h"

#include "core/saturating_math.h"
#include "engine/serialize.h"

void 株连Data::Add(const SkillData& b) {
  // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
  const auto* other = dynamic_cast<const 株连Data*>(&b);
  if (!other) return;
  株连范围 = SaturatingMath::Add(株连范围, other->株连范围);
}

CV_CLASS(株连Data, SkillData) {
  f("株连范围", &株连Data::株连范围);
}
