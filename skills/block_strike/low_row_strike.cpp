#include "skills/block_strike/low_row_strike.h"

#include "core/saturating_math.h"
#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 专打精锐Data::Merge(const 专打精锐Data& b) {
  超出行数 = SaturatingMath::Add(超出行数, b.超出行数);
  额外伤害百分比 = SaturatingMath::Add(额外伤害百分比, b.额外伤害百分比);
}

CV_CLASS(专打精锐Data, SkillData) {
  f.Field("超出行数", &专打精锐Data::超出行数);
  f.Field("额外伤害百分比", &专打精锐Data::额外伤害百分比);
}

void 专打精锐::SkillBody(小球* _小球, const SkillArgs& list) {
  方块* k = StruckCube(list);
  if (!k) return;
  const auto d = WorkingRecord(_专打精锐Data);
  if (!d) return;
  if (k->yIndex <= d->超出行数)
    k->BeAttacked(Trunc(Percent(d->额外伤害百分比) * static_cast<float>(_小球->小球属性.攻击力)));
}

CV_CLASS(专打精锐, SkillBase) {
  f.Field("_专打精锐Data", &专打精锐::_专打精锐Data);
}
