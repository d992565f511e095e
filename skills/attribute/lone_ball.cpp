#include "skills/attribute/lone_ball.h"

#include "core/saturating_math.h"
#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 单枪匹马Data::Merge(const 单枪匹马Data& b) {
  属性倍数 = SaturatingMath::Add(属性倍数, b.属性倍数);
}

CV_CLASS(单枪匹马Data, SkillData) {
  f.Field("属性倍数", &单枪匹马Data::属性倍数);
}

void 单枪匹马::SkillBody(小球* _小球, const SkillArgs&) {
  const auto d = WorkingRecord(_单枪匹马Data);
  if (!d) return;
  const int m = d->属性倍数;
  // Below 1 the boost would zero the ball or leave the release nothing to divide by.
  if (m < 1) return;
  const size_t live = LiveBallCount();
  ::小球属性& a = _小球->小球属性;
  if (!释放过) {
    if (live != 1 || OnlyLiveBall() != _小球) return;
    释放过 = true;
    a.攻击力 = SaturatingMath::Mul(a.攻击力, m);
    a.速度 = SaturatingMath::Mul(a.速度, m);
    a.持续时间 = a.持续时间 * static_cast<float>(m);
  } else {
    // The release tests the count alone, and divides the values as they stand now.
    if (live == 1) return;
    释放过 = false;
    a.攻击力 = a.攻击力 / m;
    a.速度 = a.速度 / m;
    a.持续时间 = a.持续时间 / static_cast<float>(m);
  }
}

CV_CLASS(单枪匹马, SkillBase) {
  f.Field("_单枪匹马Data", &单枪匹马::_单枪匹马Data);
}
