#include "skills/block_strike/isolated_block_strike.h"

#include <cstdint>

#include "core/saturating_math.h"
#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 孤立无援Data::Merge(const 孤立无援Data& b) {
  额外伤害百分比 = SaturatingMath::Add(额外伤害百分比, b.额外伤害百分比);
}

CV_CLASS(孤立无援Data, SkillData) {
  f.Field("额外伤害百分比", &孤立无援Data::额外伤害百分比);
}

void 孤立无援::SkillBody(小球* _小球, const SkillArgs& list) {
  方块* k = StruckCube(list);
  if (!k) return;
  const auto d = WorkingRecord(_孤立无援Data);
  if (!d) return;
  for (int64_t i = -1; i <= 1; ++i) {
    for (int64_t j = -1; j <= 1; ++j) {
      if ((i != 0 || j != 0) && CubeAt(int64_t{k->xIndex} + i, int64_t{k->yIndex} + j)) return;
    }
  }
  k->BeAttacked(
      Trunc(static_cast<float>(SaturatingMath::Mul(d->额外伤害百分比, _小球->小球属性.攻击力)) / 100.f));
}

CV_CLASS(孤立无援, SkillBase) {
  f.Field("_孤立无援Data", &孤立无援::_孤立无援Data);
}
