#include "skills/attribute/flight_extension_data.h"

#include "core/saturating_math.h"
#include "engine/serialize.h"

void 续命斩杀Data::Add(const SkillData& b) {
  // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
  const auto* other = dynamic_cast<const 续命斩杀Data*>(&b);
  if (!other) return;
  延时值 = SaturatingMath::Add(延时值, other->延时值);
}

CV_CLASS(续命斩杀Data, SkillData) {
  f("延时值", &续命斩杀Data::延时值);
}
