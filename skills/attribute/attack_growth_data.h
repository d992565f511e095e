// 愈战愈勇Data: the compounding attack raise of 愈战愈勇.
#pragma once

#include "skills/skill_data.h"

class 愈战愈勇Data : public SkillData {
 public:
  /// Attack raise in percent per firing.
  int 增伤百分比 = 0;

  void Add(const SkillData& b) override;
};
