// 以柔克刚: a struck block whose life (after the ball's own hit) exceeds [攻击力 x 大于我多少倍] takes
// trunc([造成敌人当前百分比伤害 x 生命值] / 100): tough blocks lose a share of what they have left.
#pragma once

#include "skills/skill_data_of.h"
#include "skills/skill_of.h"

/// The hit of 以柔克刚 on blocks far tougher than the ball.
class 以柔克刚Data : public SkillDataOf<以柔克刚Data> {
 public:
  /// How many times the ball's attack a block's life must exceed.
  int 大于我多少倍 = 0;
  /// The extra damage in percent of the block's remaining life.
  int 造成敌人当前百分比伤害 = 0;

  void Merge(const 以柔克刚Data& b);
};

class 以柔克刚 : public SkillOf<以柔克刚, 以柔克刚Data> {
 public:
  static constexpr BuiltFor kBuiltFor = kOnTheStruckBlock;

  以柔克刚Data _以柔克刚Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
