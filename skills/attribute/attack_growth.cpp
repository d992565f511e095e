#include "skills/attribute/attack_growth.h"

#include "core/saturating_math.h"
#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 愈战愈勇Data::Merge(const 愈战愈勇Data& b) {
  增伤百分比 = SaturatingMath::Add(增伤百分比, b.增伤百分比);
}

CV_CLASS(愈战愈勇Data, SkillData) {
  f.Field("增伤百分比", &愈战愈勇Data::增伤百分比);
}

void 愈战愈勇::SkillBody(小球* _小球, const SkillArgs&) {
  const auto d = WorkingRecord(_愈战愈勇Data);
  if (!d) return;
  int& attack = _小球->小球属性.攻击力;
  attack = Trunc((1.f + Percent(d->增伤百分比)) * static_cast<float>(attack));
}

CV_CLASS(愈战愈勇, SkillBase) {
  f.Field("_愈战愈勇Data", &愈战愈勇::_愈战愈勇Data);
}
