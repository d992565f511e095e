// 以柔克刚Data: the hit of 以柔克刚 on blocks far tougher than the ball.
#pragma once

#include "skills/skill_data.h"

class 以柔克刚Data : public SkillData {
 public:
  /// How many times the ball's attack a block's life must exceed.
  int 大于我多少倍 = 0;
  /// The extra damage in percent of the block's remaining life.
  int 造成敌人当前百分比伤害 = 0;

  void Add(const SkillData& b) override;
};
