#include "skills/attribute/lead_ball.h"

#include <algorithm>

#include "core/saturating_math.h"
#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 众星捧月Data::Merge(const 众星捧月Data& b) {
  增伤百分比 = SaturatingMath::Add(增伤百分比, b.增伤百分比);
  减伤百分比 = std::max(0, SaturatingMath::Add(减伤百分比, b.减伤百分比));
}

CV_CLASS(众星捧月Data, SkillData) {
  f.Field("增伤百分比", &众星捧月Data::增伤百分比);
  f.Field("减伤百分比", &众星捧月Data::减伤百分比);
}

void 众星捧月::SkillBody(小球* _小球, const SkillArgs&) {
  const auto d = WorkingRecord(_众星捧月Data);
  if (!d) return;
  int& attack = _小球->小球属性.攻击力;
  if (LiveBallCount() > 0) {
    attack = std::max(1, Trunc((1.f - Percent(d->减伤百分比)) * static_cast<float>(attack)));
  } else {
    attack = Trunc((1.f + Percent(d->增伤百分比)) * static_cast<float>(attack));
  }
}

CV_CLASS(众星捧月, SkillBase) {
  f.Field("_众星捧月Data", &众星捧月::_众星捧月Data);
}
