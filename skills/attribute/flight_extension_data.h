// 续命斩杀Data: the duration that 续命斩杀 adds.
#pragma once

#include "skills/skill_data.h"

class 续命斩杀Data : public SkillData {
 public:
  /// Duration added per firing.
  int 延时值 = 0;

  void Add(const SkillData& b) override;
};
