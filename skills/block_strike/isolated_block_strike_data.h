// 孤立无援Data: the extra hit of 孤立无援 on a block without neighbours.
#pragma once

#include "skills/skill_data.h"

class 孤立无援Data : public SkillData {
 public:
  /// The extra damage in percent of the ball's attack.
  int 额外伤害百分比 = 0;

  void Add(const SkillData& b) override;
};
