#include "skills/attribute/slow_start_data.h"

#include <algorithm>

#include "core/saturating_math.h"
#include "engine/serialize.h"

void 缓蓄迅驰Data::Add(const SkillData& b) {
  // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
  const auto* other = dynamic_cast<const 缓蓄迅驰Data*>(&b);
  if (!other) return;
  减速百分比 = std::max(0, SaturatingMath::Add(减速百分比, other->减速百分比));
  每秒增速百分比 = SaturatingMath::Add(每秒增速百分比, other->每秒增速百分比);
}

CV_CLASS(缓蓄迅驰Data, SkillData) {
  f("减速百分比", &缓蓄迅驰Data::减速百分比)("每秒增速百分比", &缓蓄迅驰Data::每秒增速百分比);
}
