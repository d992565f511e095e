// 单枪匹马Data: the factor of 单枪匹马 while its ball flies alone.
#pragma once

#include "skills/skill_data.h"

class 单枪匹马Data : public SkillData {
 public:
  /// The factor on attack, speed and duration; below 1 the skill does nothing.
  int 属性倍数 = 0;

  void Add(const SkillData& b) override;
};
