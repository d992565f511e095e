// 聚沙成塔Data: the attack that 聚沙成塔 adds per live ball.
#pragma once

#include "skills/skill_data.h"

class 聚沙成塔Data : public SkillData {
 public:
  /// Attack added per live ball, in percent.
  int 加成比例 = 0;

  void Add(const SkillData& b) override;
};
