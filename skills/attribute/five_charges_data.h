// 闪电五连Data: the gain of each of the five charges of 闪电五连.
#pragma once

#include "skills/skill_data.h"

class 闪电五连Data : public SkillData {
 public:
  /// Each charge adds (100 + this) percent of the attack and of the speed.
  int 属性百分比 = 0;

  void Add(const SkillData& b) override;
};
