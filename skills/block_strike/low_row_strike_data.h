// 专打精锐Data: the extra hit of 专打精锐 on blocks that have come down low.
#pragma once

#include "skills/skill_data.h"

class 专打精锐Data : public SkillData {
 public:
  /// The highest row (the bottom row is 0) whose struck blocks take the extra damage.
  int 超出行数 = 0;
  /// The extra damage in percent of the ball's attack.
  int 额外伤害百分比 = 0;

  void Add(const SkillData& b) override;
};
