#include "skills/attribute/crowd_attack.h"

#include "core/saturating_math.h"
#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 聚沙成塔Data::Merge(const 聚沙成塔Data& b) {
  加成比例 = SaturatingMath::Add(加成比例, b.加成比例);
}

CV_CLASS(聚沙成塔Data, SkillData) {
  f.Field("加成比例", &聚沙成塔Data::加成比例);
}

void 聚沙成塔::SkillBody(小球* _小球, const SkillArgs&) {
  ::小球属性& a = _小球->小球属性;
  if (开始时攻击力 == 0) 开始时攻击力 = a.攻击力;
  const auto d = WorkingRecord(_聚沙成塔Data);
  if (!d) return;
  const int live = static_cast<int>(LiveBallCount());
  a.攻击力 = SaturatingMath::Add(开始时攻击力,
                                 Trunc(static_cast<float>(SaturatingMath::Mul(d->加成比例, live)) / 100.f));
}

CV_CLASS(聚沙成塔, SkillBase) {
  f.Field("_聚沙成塔Data", &聚沙成塔::_聚沙成塔Data);
}
