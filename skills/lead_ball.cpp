#include "skills/lead_ball.h"

#include <algorithm>

#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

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
  f("_众星捧月Data", &众星捧月::_众星捧月Data);
}
