// 韬光养晦Data: the attack raise of 韬光养晦 once a second.
#pragma once

#include "skills/skill_data.h"

class 韬光养晦Data : public SkillData {
 public:
  /// Attack raise in percent per raise.
  int 攻击力增加百分比 = 0;

  void Add(const SkillData& b) override;
};
