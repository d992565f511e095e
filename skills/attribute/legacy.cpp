#include "skills/attribute/legacy.h"

#include "core/saturating_math.h"
#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 薪火相传Data::Merge(const 薪火相传Data& b) {
  属性百分比 = SaturatingMath::Add(属性百分比, b.属性百分比);
}

CV_CLASS(薪火相传Data, SkillData) {
  f.Field("属性百分比", &薪火相传Data::属性百分比);
}

void 薪火相传::SkillBody(小球* _小球, const SkillArgs&) {
  const auto d = WorkingRecord(_薪火相传Data);
  if (!d) return;
  const int p = d->属性百分比;
  // This ball's values are read at each step: at a timing where it is live itself, the balls after it
  // gain from its raised values.
  const ::小球属性& from = _小球->小球属性;
  for (小球* other : LiveBalls()) {
    ::小球属性& o = other->小球属性;
    o.速度 = SaturatingMath::Add(o.速度, SaturatingMath::Mul(from.速度, p));
    o.持续时间 = o.持续时间 + from.持续时间 * static_cast<float>(p);
    o.攻击力 = SaturatingMath::Add(o.攻击力, SaturatingMath::Mul(from.攻击力, p));
  }
}

CV_CLASS(薪火相传, SkillBase) {
  f.Field("_薪火相传Data", &薪火相传::_薪火相传Data);
}
