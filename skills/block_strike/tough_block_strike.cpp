#include "skills/block_strike/tough_block_strike.h"

#include "core/saturating_math.h"
#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 以柔克刚Data::Merge(const 以柔克刚Data& b) {
  大于我多少倍 = SaturatingMath::Add(大于我多少倍, b.大于我多少倍);
  造成敌人当前百分比伤害 = SaturatingMath::Add(造成敌人当前百分比伤害, b.造成敌人当前百分比伤害);
}

CV_CLASS(以柔克刚Data, SkillData) {
  f.Field("大于我多少倍", &以柔克刚Data::大于我多少倍);
  f.Field("造成敌人当前百分比伤害", &以柔克刚Data::造成敌人当前百分比伤害);
}

void 以柔克刚::SkillBody(小球* _小球, const SkillArgs& list) {
  方块* k = StruckCube(list);
  if (!k) return;
  const auto d = WorkingRecord(_以柔克刚Data);
  if (!d) return;
  if (k->生命值 > SaturatingMath::Mul(_小球->小球属性.攻击力, d->大于我多少倍)) {
    k->BeAttacked(
        Trunc(static_cast<float>(SaturatingMath::Mul(d->造成敌人当前百分比伤害, k->生命值)) / 100.f));
  }
}

CV_CLASS(以柔克刚, SkillBase) {
  f.Field("_以柔克刚Data", &以柔克刚::_以柔克刚Data);
}
