#include "skills/block_strike/row_strike.h"

#include <algorithm>

#include "core/saturating_math.h"
#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 横击Data::Merge(const 横击Data& b) {
  横击范围 = std::min(8, SaturatingMath::Add(横击范围, b.横击范围));
}

CV_CLASS(横击Data, SkillData) {
  f.Field("横击范围", &横击Data::横击范围);
}

void 横击::SkillBody(小球* _小球, const SkillArgs& list) {
  方块* k = StruckCube(list);
  if (!k) return;
  const auto d = WorkingRecord(_横击Data);
  if (!d) return;
  StrikeAround(_小球, *k, d->横击范围, 0);
}

CV_CLASS(横击, SkillBase) {
  f.Field("_横击Data", &横击::_横击Data);
}
