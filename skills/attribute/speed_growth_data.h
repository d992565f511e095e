// 神速迅疾Data: the speed raise of 神速迅疾.
#pragma once

#include "skills/skill_data.h"

class 神速迅疾Data : public SkillData {
 public:
  /// Speed raise in percent per firing; at least 1 is added.
  int 加速百分比 = 0;

  void Add(const SkillData& b) override;
};
