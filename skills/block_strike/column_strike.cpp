#include "skills/block_strike/column_strike.h"

#include <algorithm>

#include "core/saturating_math.h"
#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 纵打Data::Merge(const 纵打Data& b) {
  纵打范围 = std::min(14, SaturatingMath::Add(纵打范围, b.纵打范围));
}

CV_CLASS(纵打Data, SkillData) {
  f.Field("纵打范围", &纵打Data::纵打范围);
}

void 纵打::SkillBody(小球* _小球, const SkillArgs& list) {
  方块* k = StruckCube(list);
  if (!k) return;
  const auto d = WorkingRecord(_纵打Data);
  if (!d) return;
  StrikeAround(_小球, *k, 0, d->纵打范围);
}

CV_CLASS(纵打, SkillBase) {
  f.Field("_纵打Data", &纵打::_纵打Data);
}
