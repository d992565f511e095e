// 唯快不破Data: the share of the speed that 唯快不破 adds to the base attack.
#pragma once

#include "skills/skill_data.h"

class 唯快不破Data : public SkillData {
 public:
  /// The share of the speed, in percent, added to the ball's base attack.
  int 速度转伤害伤百分比 = 0;

  void Add(const SkillData& b) override;
};
