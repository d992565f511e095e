#include "skills/attribute/speed_growth.h"

#include <algorithm>

#include "core/saturating_math.h"
#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 神速迅疾Data::Merge(const 神速迅疾Data& b) {
  加速百分比 = SaturatingMath::Add(加速百分比, b.加速百分比);
}

CV_CLASS(神速迅疾Data, SkillData) {
  f.Field("加速百分比", &神速迅疾Data::加速百分比);
}

void 神速迅疾::SkillBody(小球* _小球, const SkillArgs&) {
  const auto d = WorkingRecord(_神速迅疾Data);
  if (!d) return;
  int& speed = _小球->小球属性.速度;
  const int raise = std::max(1, Trunc(static_cast<float>(SaturatingMath::Mul(speed, d->加速百分比)) / 100.f));
  speed = SaturatingMath::Add(speed, raise);
}

CV_CLASS(神速迅疾, SkillBase) {
  f.Field("_神速迅疾Data", &神速迅疾::_神速迅疾Data);
}
