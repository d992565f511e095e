#include "skills/attribute/flight_extension.h"

#include "core/saturating_math.h"
#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 续命斩杀Data::Merge(const 续命斩杀Data& b) {
  延时值 = SaturatingMath::Add(延时值, b.延时值);
}

CV_CLASS(续命斩杀Data, SkillData) {
  f.Field("延时值", &续命斩杀Data::延时值);
}

void 续命斩杀::SkillBody(小球* _小球, const SkillArgs&) {
  const auto d = WorkingRecord(_续命斩杀Data);
  if (!d) return;
  _小球->小球属性.持续时间 = _小球->小球属性.持续时间 + static_cast<float>(d->延时值);
}

CV_CLASS(续命斩杀, SkillBase) {
  f.Field("_续命斩杀Data", &续命斩杀::_续命斩杀Data);
}
