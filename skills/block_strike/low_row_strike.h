// 专打精锐: a struck block that has come down to row 超出行数 or lower takes 额外伤害百分比 % of the ball's
// attack on top: trunc(p / 100 x 攻击力).
#pragma once

#include "skills/skill_data_of.h"
#include "skills/skill_of.h"

/// The extra hit of 专打精锐 on blocks that have come down low.
class 专打精锐Data : public SkillDataOf<专打精锐Data> {
 public:
  /// The highest row (the bottom row is 0) whose struck blocks take the extra damage.
  int 超出行数 = 0;
  /// The extra damage in percent of the ball's attack.
  int 额外伤害百分比 = 0;

  void Merge(const 专打精锐Data& b);
};

class 专打精锐 : public SkillOf<专打精锐, 专打精锐Data> {
 public:
  static constexpr BuiltFor kBuiltFor = kOnTheStruckBlock;

  专打精锐Data _专打精锐Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
