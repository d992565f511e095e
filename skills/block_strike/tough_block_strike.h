// 以柔克刚: a struck block whose life (after the ball's own hit) exceeds [攻击力 x 大于我多少倍] takes
// trunc([造成敌人当前百分比伤害 x 生命值] / 100): tough blocks lose a share of what they have left.
#pragma once

#include "skills/block_strike/tough_block_strike_data.h"
#include "skills/skill_base.h"

class 以柔克刚 : public SkillBase {
 public:
  以柔克刚Data _以柔克刚Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
